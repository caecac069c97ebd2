/*
 * Chooses what a text report consists of from the print window's DataType. One function lists the
 * tables whose text has to fit, the other prints the body, and both use the same test for kinds
 * with a data table, so a kind added there changes both.
 */
#include "print/ReportBodies.h"

#include <stdexcept>

#include "print/frmPrint.h"

namespace {
// The kinds whose report is the log's property sheet and its table.
bool PrintsDataTable(qint32 kind)
{
    switch (kind) {
    case frmPrint::IntervalTrend:
    case frmPrint::AlarmTrend:
    case frmPrint::CalibrationHistory:
    case frmPrint::BumpTest:
    case frmPrint::NormalSnapshot:
    case frmPrint::LeakCheck:
    case frmPrint::SettingChanges:
    case frmPrint::BenzeneSelect: return true;
    default: return false;
    }
}
}  // namespace

QList<QList<QStringList>> ReportTableRows(const frmPrint &print)
{
    QList<QList<QStringList>> tables;
    if (const QStringList summary = SummaryTableHeadings(print); !summary.isEmpty())
        tables << QList<QStringList>{summary};
    // A graph printout has no data table, so only the channel headings, if the log has them, are
    // listed.
    if (!print.PrintType && PrintsDataTable(print.DataType))
        tables << DataTableRows(print);
    return tables;
}

void PrintReportBody(frmPrint &print, QmPrinter &target)
{
    // The sheet goes first, and the table follows it on the same target.
    if (PrintsDataTable(print.DataType)) {
        PrintLogSummary(print, target);
        PrintDataTable(print, target);
        return;
    }
    switch (print.DataType) {
    // A bar hole log prints its sheet alone, which is why PrintsDataTable does not name it.
    case frmPrint::BarHole: PrintLogSummary(print, target); return;
    case frmPrint::LatestCalibrationList: PrintLatestCalibrationList(print, target); return;
    case frmPrint::LatestBumpList: PrintLatestBumpList(print, target); return;
    case frmPrint::AlarmEvents:
    case frmPrint::TroubleEvents:
    case frmPrint::PowerEvents:
    case frmPrint::SensorHistory: PrintEventReport(print, target); return;
    case frmPrint::Certificate: PrintCertificate(print, target); return;
    default: throw std::invalid_argument("this report cannot be printed");
    }
}
