#pragma once
#include <QString>
#include <QStringList>

#include <array>

class QRadioButton;
class QmGrid;
class frmMain;

// The history page's two lists, the latest calibration and the latest bump test of every
// instrument, are one fill over their own table: what differs is named here.
struct LatestListKind {
    QString table;           // "cLatestHist"
    QString limitColumn;     // the instrument's interval in days
    QString dateColumn;      // "Gas%1CalDate": the channel's last date
    QStringList values;      // the record view's reading columns, "Gas%1Before", ...
    QStringList lowFlags;    // for each of them, channel 5's low-range flag column
    int recordTitles;        // resource text of the record view's titles
    int recordColumns;
    bool reportsEmpty;       // an empty table: a message (calibrations) or the frame hidden (bump tests)
};

const LatestListKind &LatestCalibrationKind();
const LatestListKind &LatestBumpKind();

class QVariant;

// Rebuilds the grid from the kind's table in the view that views selects (0 the due instruments,
// 1 every instrument, 2 five rows per instrument); the current cell ends in the last row written.
// Each data row of the one-row views carries its instrument's identity as stored (rowData).
// A row holding a value that does not read is listed with its identity and channel names, its
// values "*****", also among the due instruments, and unread gets a line naming its instrument and
// the value.
// False with the reason when the database fails; the grid then holds what was written.
bool FillLatestList(frmMain *w, QmGrid *grid, const std::array<QRadioButton *, 3> &views, const LatestListKind &kind,
                    QString *error = nullptr, QStringList *unread = nullptr);

// Deletes the kind's row of that stored identity (a data row's rowData); deleted tells how many
// rows went (0 when the row is no longer stored). False with the reason when the database fails.
bool DeleteLatestRow(const LatestListKind &kind, const QVariant &identity, int &deleted, QString *error = nullptr);
