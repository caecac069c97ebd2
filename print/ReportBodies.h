#pragma once
#include <QList>
#include <QStringList>

class QmPrinter;
class frmPrint;

// The body of the text report that print.DataType names, printed on target below the page header.
// A report kind without a body fails (std::invalid_argument): the run then prints nothing.
void PrintReportBody(frmPrint &print, QmPrinter &target);

// The tables the report prints as FitBodyType takes them: each its heading row, then a row of the
// widest date or number of each column, whose parts it keeps whole as well.
QList<QList<QStringList>> ReportTableRows(const frmPrint &print);
// The headings of the property sheet's channel table; none for a log without one.
QStringList SummaryTableHeadings(const frmPrint &print);
// The headings of the table of a stored log, and a row of the widest date or number of each of its
// columns.
QList<QStringList> DataTableRows(const frmPrint &print);

// The property sheet of a stored log at the top of its report.
void PrintLogSummary(frmPrint &print, QmPrinter &target);
// The table of a stored log, copied from the calling window's table grid.
void PrintDataTable(frmPrint &print, QmPrinter &target);
// The history page's latest calibration and bump-test lists, copied from its grids.
void PrintLatestCalibrationList(frmPrint &print, QmPrinter &target);
void PrintLatestBumpList(frmPrint &print, QmPrinter &target);
// An event log or the sensor history, read from the database by the log's SeqNo and ModelName.
void PrintEventReport(frmPrint &print, QmPrinter &target);
// The calibration certificate, from the certificate form that frmObj holds.
void PrintCertificate(frmPrint &print, QmPrinter &target);
