/*
 * Connects the data viewer's print command to the print window. Each call builds a new print
 * window, copies the viewer's selection into it, and only then starts the printer run, whose
 * result and error text go straight back to the viewer.
 */
#include "print/LogPrinting.h"

#include "browser/BrowseDatasType.h"
#include "mainwindow/frmMain.h"
#include "print/frmPrint.h"
#include "viewer/DataViewer.h"

void PrepareLogPrint(frmPrint &print, DataViewer *viewer, bool graphPrintout)
{
    BrowseDatasType &sel = viewer->BrowseSelection();
    print.PrintType = graphPrintout;  // the viewer asks for a bar hole's report, never its graph
    print.UnitIR = viewer->IrRangeCode;
    print.DataType = sel.Types;
    print.SeqNo = sel.SeqNo;
    print.ModelName = sel.ModelName();
    // Sets one record pointer at most, chosen by log type. It points into the viewer's selection
    // and owns nothing, so the selection must outlive the print window.
    switch (sel.Types) {
    case frmPrint::IntervalTrend:
    case frmPrint::BarHole: print.IntervalData = &sel.Interval(); break;
    case frmPrint::AlarmTrend: print.AlarmData = &sel.Alarm(); break;
    case frmPrint::NormalSnapshot: print.SnapData = &sel.Snap(); break;
    case frmPrint::BenzeneSelect: print.SnapData = &sel.Benzene(); break;
    case frmPrint::LeakCheck: print.LeakData = &sel.Leak(); break;
    case frmPrint::SettingChanges: print.SettingData = &sel.Setting(); break;
    case frmPrint::CalibrationHistory:
    case frmPrint::BumpTest: print.HistData = &sel.History(); break;
    default: break;  // the event reports read their rows from the database
    }
    print.frmObj = viewer->window();
}

void AttachLogPrinting(DataViewer *viewer)
{
    viewer->PrintLog = [viewer](bool graphPrintout, QString *error) {
        frmPrint print;
        PrepareLogPrint(print, viewer, graphPrintout);
        return print.GoPrinter(error);
    };
}
