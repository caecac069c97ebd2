#pragma once
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class clsInstrument;

// Keeps the download page's identity labels and the time-summary page's serial-number list in step
// with the connected instrument and the database.
namespace IdentityLabels {
// Serial number, station and user ID of the instrument in lblStatus 5..7, or empty texts while no
// instrument is live (blank); the suffix box shows the file-name suffix setting either way.
void ShowInstrumentIdentity(QWidget *fraMenu0, QLabel *serial, QLabel *station, QLabel *user, QLineEdit *txtSuffix,
                            const clsInstrument &instrument, bool blank);
// Every distinct serial number of Log_head; Nulls are skipped. Selects the first entry when there is
// one. Returns false when the database could not be read.
bool FillSerialList(QWidget *fraMenu6, QComboBox *cmbSerial, const QString &databasePath);
}  // namespace IdentityLabels
