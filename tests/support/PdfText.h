#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// What a printed PDF file shows, read back with poppler's pdftotext.
namespace TestSupport {
// The text of each page, laid out as on paper; empty when the file cannot be read.
QStringList pdfPages(const QString &file);

// One word on a page, in points from the page's top left corner.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};
struct PdfPage {
    double width = 0, height = 0;  // points
    std::vector<PdfWord> words;
};
std::vector<PdfPage> pdfLayout(const QString &file);
}  // namespace TestSupport
