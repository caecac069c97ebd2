/*
 * Hands the history page a callback that prints the requested list through a fresh print window on
 * each call and shows a returned error text over the main window.
 */
#include "print/LatestListPrinting.h"

#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "print/frmPrint.h"
#include "viewer/latestlists/HistoryPage.h"

void AttachLatestListPrinting(HistoryPage *page, frmMain *window)
{
    page->PrintList = [window](int dataType) {
        frmPrint print;
        print.PrintType = false;
        print.DataType = dataType;
        // The lists are read from the main window's grids.
        print.frmObj = window;
        QString error;
        // A run that fails without a text stays silent.
        if (!print.GoPrinter(&error) && !error.isEmpty())
            Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), window);
    };
}
