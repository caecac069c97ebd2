#pragma once
#include <QObject>
#include <QString>

#include <vector>

#include "viewer/timesummary/TimeSummaryRows.h"

class frmMain;

// The time-summary page of the main window (fraMenu 6): every stored entry of the instrument chosen
// in cmbSerial as one table in time order, one column per kind; the check boxes hide kind columns
// and "Export" writes the table as comma-separated text.
class TimeSummaryPage : public QObject {
    Q_OBJECT
public:
    explicit TimeSummaryPage(frmMain *window);

    // Builds the table for the serial number cmbSerial shows. A database that cannot be read is
    // reported and leaves the heading row alone.
    void cmbSerial_Click();
    // Shows or hides the kind column of check box Index.
    void chkItem_Click(int Index);
    // Asks for a file and writes the table to it; a failed write is reported.
    void cmdSave_Click();
    // Every row of the table, hidden columns too, cells joined by ","; written whole or not at all.
    // The texts as stored, whole where the table shows them cut, the dates in ASCII digits
    // (FormatFileDate). A log-off stops it between two rows: false, with no reason, the file as it was.
    bool SaveData(const QString &path, QString *error = nullptr) const;

private:
    void resetTable();
    frmMain *w;
    std::vector<TimeSummary::Row> m_rows;  // the table's rows after the heading
};

// Creates the page's handler on the window and gives the page its captions.
TimeSummaryPage *AttachTimeSummary(frmMain *window);
