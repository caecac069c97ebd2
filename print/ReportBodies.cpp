#include "print/ReportBodies.h"

#include <stdexcept>

#include "print/frmPrint.h"

void PrintReportBody(frmPrint &print, QmPrinter &target)
{
    switch (print.DataType) {
    case frmPrint::IntervalTrend:
    case frmPrint::AlarmTrend:
    case frmPrint::CalibrationHistory:
    case frmPrint::BumpTest:
    case frmPrint::NormalSnapshot:
    case frmPrint::LeakCheck:
    case frmPrint::SettingChanges:
    case frmPrint::BenzeneSelect:
        PrintLogSummary(print, target);
        PrintDataTable(print, target);
        return;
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
