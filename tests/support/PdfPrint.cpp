/*
 * Sets up a print into a PDF in a temporary folder: construct, fill the grid, call print, then
 * read the file while the object still lives. The PDF file and the scripted dialogs are set
 * program-wide, so two of these objects at once would disturb each other.
 */
#include "support/PdfPrint.h"

#include <QComboBox>
#include <QDialog>

#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/QmGrid.h"
#include "print/frmPrint.h"

TestSupport::PdfPrint::PdfPrint() : grid(new QmGrid(&window))
{
    file = dir.filePath(QStringLiteral("report.pdf"));
    Printers::setPdfFile(file);
    Dialogs::setScripted(true);
    Dialogs::clearAnswers();
    Dialogs::clearShown();
    grid->setObjectName(QStringLiteral("vfgBrowse"));
}

TestSupport::PdfPrint::~PdfPrint() { Printers::setPdfFile(QString()); }

void TestSupport::PdfPrint::choosePdf()
{
    Dialogs::onNextModal([this](QDialog *d) {
        auto *list = d->findChild<QComboBox *>(QStringLiteral("cmbList"));
        list->setCurrentIndex(list->findText(Printers::PdfDeviceName(file)));
        return int(QDialog::Accepted);
    });
}

void TestSupport::PdfPrint::fillGrid(const QList<QStringList> &rows)
{
    // The first row sets the column count, so no later row should be longer; without rows it is 0.
    grid->setCols(int(rows.value(0).size()));
    grid->setRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setTextMatrix(r, c, rows[r][c]);
}

bool TestSupport::PdfPrint::print(frmPrint &p, QString *error)
{
    // Queued first, since it answers the next modal dialog.
    choosePdf();
    p.frmObj = &window;
    return p.GoPrinter(error);
}
