#pragma once
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

class QmGrid;
class frmPrint;

namespace TestSupport {
// A PDF printer writing into a fresh folder, scripted dialogs, and a calling window holding its
// table grid "vfgBrowse", for print runs that the test reads back from the file.
struct PdfPrint {
    PdfPrint();
    ~PdfPrint();

    // The next printer choice answers with the PDF entry.
    void choosePdf();
    // The grid's rows, row 0 its headings.
    void fillGrid(const QList<QStringList> &rows);
    // Chooses the PDF printer and runs the print from the calling window.
    bool print(frmPrint &p, QString *error = nullptr);

    QTemporaryDir dir;
    QString file;
    QWidget window;
    QmGrid *grid;
};
}  // namespace TestSupport
