#pragma once
#include <QString>
#include <QtGlobal>

#include <functional>

class BrowseDatasType;
class DataSampleText;
class DataViewer;
class QmGrid;

// What the export of the log on view reads: the browse selection with its reloaded record, the data
// viewer's summary sheet and table (a setting change is exported as shown), the database.
struct LogTextSource {
    BrowseDatasType &selection;
    const QmGrid &summary;
    const QmGrid &table;
    QString databasePath;
    bool debug = false;  // the display-unit switches of an interval trend are listed
};

// Runs the making of an export's text, which may hold stored texts of megabytes: false when it
// failed, with the reason in words (memory that ran short is named as such).
bool MakeExportText(const std::function<void()> &make, QString *error);
// The selection's log as delimited text into out; a kind without an export gives nothing. False with
// the reason when the log cannot be read.
bool ExportLogText(const LogTextSource &source, DataSampleText &out, QString *error);
// Lets the data viewer's copy and text export write the selection's log (its lines handed to the
// file, when one is given, as they are made), and the debug box
// "Export Raw Data" turn on the raw-data file that every trend reload then writes.
void AttachLogTextExport(DataViewer *viewer);
