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

// Words that stand on one another or off their page. A word's box runs from its face's ascent to
// its descent, well beyond the glyphs of a Japanese face: the boxes of two lines one below the
// other may share a strip, words printed over one another share most of their height.
QStringList pdfLayoutFaults(const std::vector<PdfPage> &pages);
// Words that leave the printable area of their page, the page less the margins the PDF printer keeps
// (the same in either orientation).
QStringList pdfOutsidePrintableArea(const std::vector<PdfPage> &pages);
// One run of text in one font as pdftohtml reads it: the size the page sets for it, in points (to a
// third of a point), the face's name without its style, and whether the face is a bold one (a bold
// the printer fakes by drawing a regular face twice is none).
struct PdfRun {
    int page = 0;
    double top = 0, left = 0;  // points
    double size = 0;
    bool bold = false;
    QString text;
    QString face;
};
std::vector<PdfRun> pdfRuns(const QString &file);

// Words too small to read (below 6 points: the box of a 6-point line of the report's face is 6.7
// points high) or cut at their end (no ink where their last character stands), on every page;
// pngBase: where the pages are drawn to look.
QStringList pdfUnreadableWords(const QString &file, const std::vector<PdfPage> &pages, const QString &pngBase);
}  // namespace TestSupport
