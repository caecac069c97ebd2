/*
 * Reads printed PDFs back through the Poppler command line tools and judges what stands on their
 * pages. pdfPages, pdfLayout and pdfRuns turn a tool's output into page texts, word boxes and
 * styled runs. The checks take the pages from pdfLayout and return one line for each fault, so an
 * empty list means none was found. Positions are in points, and page numbers count from 0 inside
 * and from 1 in messages.
 */
#include "support/PdfText.h"

#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Waits without a time limit. A tool that is not installed, or that fails, gives an empty string,
// which callers cannot tell from a document without text.
QString run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QString();
    // Ligatures of the printed face (ff, fi) read as their letters, as a reader sees them.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The ampersand comes last: done first, "&amp;lt;" would become "&lt;" and then "<", though the
// printed text was "&lt;".
QString unescape(QString t)
{
    return t.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QString describe(const TestSupport::PdfWord &w)
{
    return QStringLiteral("\"%1\" on page %2 at %3,%4-%5,%6")
        .arg(w.text)
        .arg(w.page + 1)
        .arg(w.xMin, 0, 'f', 1)
        .arg(w.yMin, 0, 'f', 1)
        .arg(w.xMax, 0, 'f', 1)
        .arg(w.yMax, 0, 'f', 1);
}
}  // namespace

QStringList TestSupport::pdfPages(const QString &file)
{
    // A form feed ends each page, so the split leaves an empty piece after the last one. Just one
    // piece is dropped: "A\f\f" still gives two pages, the second blank. Failed output gives an
    // empty list.
    QStringList pages = run({QStringLiteral("-layout"), file, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::vector<TestSupport::PdfPage> TestSupport::pdfLayout(const QString &file)
{
    std::vector<PdfPage> pages;
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re"));
    const QString html = run({QStringLiteral("-bbox"), file, QStringLiteral("-")});
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            // Words follow their page's line in the output, so each one belongs to the page added
            // last.
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (const auto w = word.match(line); w.hasMatch() && !pages.empty()) {
            pages.back().words.push_back({int(pages.size()) - 1, w.captured(1).toDouble(), w.captured(2).toDouble(),
                                          w.captured(3).toDouble(), w.captured(4).toDouble(),
                                          unescape(w.captured(5))});
        }
    }
    return pages;
}

std::vector<TestSupport::PdfRun> TestSupport::pdfRuns(const QString &file)
{
    // at three times the page's scale, sizes come in thirds of a point
    constexpr double kZoom = 3;
    QProcess p;
    p.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                          QStringLiteral("-zoom"), QString::number(kZoom), file});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    const QString xml = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const QRegularExpression page(QStringLiteral(R"re(<page number="(\d+)")re"));
    static const QRegularExpression font(
        QStringLiteral(R"re(<fontspec id="(\d+)" size="([\d.]+)" family="([^"]*)")re"));
    static const QRegularExpression run(QStringLiteral(
        R"re(<text top="([-\d.]+)" left="([-\d.]+)" width="[-\d.]+" height="[-\d.]+" font="(\d+)">(.*)</text>)re"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Size and face by font id, filled as the lines go by. A run whose id has not been met gets
    // size 0 and an empty face.
    QHash<QString, std::pair<double, QString>> fonts;
    std::vector<PdfRun> runs;
    int pageNumber = 0;
    for (const QString &line : xml.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch())
            pageNumber = m.captured(1).toInt() - 1;
        // Sizes and positions are divided by the zoom again: a size of 31 in the output is 10.33
        // points on the page.
        if (const auto m = font.match(line); m.hasMatch())
            fonts.insert(m.captured(1), {m.captured(2).toDouble() / kZoom, m.captured(3)});
        if (const auto m = run.match(line); m.hasMatch()) {
            const auto &[size, face] = fonts.value(m.captured(3));
            // The tags go before the escapes are resolved; the other way round, a printed "<"
            // could be taken for the start of a tag and removed with the text after it.
            runs.push_back({pageNumber, m.captured(1).toDouble() / kZoom, m.captured(2).toDouble() / kZoom, size,
                            m.captured(4).contains(QLatin1String("<b>")), unescape(m.captured(4).remove(tag)), face});
        }
    }
    return runs;
}

// Compares words within one page only, each pair once. Two words overlap when their boxes share
// room both across and down; boxes that lie apart give a negative share and pass.
QStringList TestSupport::pdfLayoutFaults(const std::vector<PdfPage> &pages)
{
    constexpr double sliver = 0.3;  // points: boxes of neighbours may touch
    constexpr double sharedHeight = 0.3;
    QStringList faults;
    for (const PdfPage &page : pages) {
        const std::vector<PdfWord> &words = page.words;
        for (size_t i = 0; i < words.size(); ++i) {
            const PdfWord &a = words[i];
            if (a.xMin < 0 || a.yMin < 0 || a.xMax > page.width || a.yMax > page.height)
                faults << QStringLiteral("off the page: ") + describe(a);
            for (size_t j = i + 1; j < words.size(); ++j) {
                const PdfWord &b = words[j];
                // The lower of the two boxes sets the measure: with heights of 10 and 6 points, a
                // shared height of 1.5 passes and 2 is a fault, the limit being 0.3 x 6 = 1.8.
                const double lower = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
                if (std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > sliver
                    && std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > sharedHeight * lower)
                    faults << QStringLiteral("overlap: ") + describe(a) + QStringLiteral(" and ") + describe(b);
            }
        }
    }
    return faults;
}

QStringList TestSupport::pdfOutsidePrintableArea(const std::vector<PdfPage> &pages)
{
    constexpr double kSliver = 0.3;  // points: a box may touch the edge
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The margins are those of a PDF printer with its default page layout, not read from the file,
    // so the check suits files printed with that layout. They are asked for in points, the unit of
    // the word boxes.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    QStringList faults;
    for (const PdfPage &page : pages)
        for (const PdfWord &w : page.words)
            if (w.xMin < margins.left() - kSliver || w.yMin < margins.top() - kSliver
                || w.xMax > page.width - margins.right() + kSliver || w.yMax > page.height - margins.bottom() + kSliver)
                faults << QStringLiteral("outside the printable area: ") + describe(w);
    return faults;
}

// Draws each page as a picture and looks for ink where each word should end, since a text cut off
// in print still reads back whole. The pages must come from pdfLayout on the same file. Each
// page's picture replaces the one before at pngBase, and a page that cannot be drawn ends the
// check with that line alone.
QStringList TestSupport::pdfUnreadableWords(const QString &file, const std::vector<PdfPage> &pages,
                                            const QString &pngBase)
{
    // Goes with the 144 dots per inch asked of pdftoppm: 144 / 72 = 2. Change both together.
    constexpr double dotsPerPoint = 2;
    constexpr double smallestBox = 6.6;
    QStringList faults;
    for (size_t n = 0; n < pages.size(); ++n) {
        const QString number = QString::number(n + 1);
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"), QStringLiteral("-f"),
                               number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), file, pngBase})
            != 0)
            return {QStringLiteral("page %1 cannot be drawn").arg(number)};
        const QImage image(pngBase + QStringLiteral(".png"));
        for (const PdfWord &w : pages[n].words) {
            if (w.yMax - w.yMin < smallestBox)
                faults << QStringLiteral("too small: ") + describe(w);
            // ink in the right half of the place of the last character, or of the last letter or
            // digit where the word ends in marks (an accent or a stroke may stand anywhere in its
            // place); the text read back keeps XML's escapes
            static const QRegularExpression escape(QStringLiteral("&[a-z]+;"));
            // An escape that is still there took one place in print, so it must count as one
            // character: "it&apos;s" goes from 9 characters to 4.
            const QString text = QString(w.text).replace(escape, QStringLiteral("'"));
            qsizetype last = text.size() - 1;
            while (last >= 0 && !text[last].isLetterOrNumber() && !QStringLiteral("()[]").contains(text[last]))
                --last;
            // A word of marks alone is checked for its size only.
            if (last < 0)
                continue;
            const double each = (w.xMax - w.xMin) / double(text.size());
            // Takes the characters as equally wide. "Gas:" from 100 to 140 points gives 10 each;
            // its last letter has index 2, so the search runs from 125 to 130 points, pixels 250
            // to 260.
            const double from = w.xMin + each * (double(last) + 0.5);
            const double to = w.xMin + each * double(last + 1);
            bool ink = false;
            // The darkest of the three colour channels decides, so pure red counts as ink and a
            // light grey of 200 does not. Pixels beyond the picture are passed over; with no
            // picture loaded, no ink is found and the word is reported.
            for (int x = int(from * dotsPerPoint); x <= int(to * dotsPerPoint) && !ink; ++x)
                for (int y = int(w.yMin * dotsPerPoint); y <= int(w.yMax * dotsPerPoint) && !ink; ++y)
                    ink = image.valid(x, y) && std::min({qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)),
                                                         qBlue(image.pixel(x, y))}) < 160;
            if (!ink)
                faults << QStringLiteral("cut: ") + describe(w);
        }
    }
    return faults;
}
