// Every printout of one stored download on the PDF printer, in English and in Japanese, read back
// word by word with its box: no word stands on another, off its page's printable area or closer than
// 6 points to its neighbour in a table, none is too small to read or cut at its end, every heading
// stands over its own column's values, every numbered row is printed once, and no calibration or
// bump-test record is parted by a page break. A printed graph's names and labels stand apart on the
// screen too.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QLineEdit>
#include <QtTest>

#include "browser/LogBrowser.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "graph/uclTsmGraph.h"
#include "imagebuilder/EventImages.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/ImageScenarios.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/events/clsAlarmEvents.h"
#include "logs/events/clsPowerEvents.h"
#include "logs/events/clsSettingEvents.h"
#include "logs/events/clsTroubleEvents.h"
#include "logs/history/clsHistorys.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/trend/clsAlarms.h"
#include "logs/trend/clsIntervals.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "print/frmCertificate.h"
#include "print/frmPrint.h"
#include "support/DatabaseQueries.h"
#include "support/GraphTexts.h"
#include "support/ImageLogs.h"
#include "support/MainWindowFolder.h"
#include "support/PdfPrint.h"
#include "support/PdfText.h"
#include "support/ViewStoredLog.h"
#include "viewer/DataViewer.h"

using TestSupport::PdfPage;
using TestSupport::PdfWord;

namespace {
constexpr int kCalibrations = 40;  // three rows each: more than a page
constexpr int kBumpTests = 30;     // four rows each
constexpr qint32 kSensorLog = 900;
constexpr qint32 kSnapshotPowerLog = 901;
constexpr int kSensorChanges = 240;  // over pages, some of long texts
constexpr int kAlarmEventCopies = 370;  // the stored alarm events again and again: row numbers past 1000
constexpr int kLongIdSnapshots = 60;    // landscape pages
constexpr int kInstruments = 90;        // latest lists over pages
constexpr int kSettingChanges = 12;  // many pages of changes

int countOn(const PdfPage &page, const QString &text)
{
    return int(std::count_if(page.words.begin(), page.words.end(), [&](const PdfWord &w) { return w.text == text; }));
}

// The date column of a table report: each row's date (the one after its row number) printed at the
// size of that number (the body's size) and, where nextText names the next column's first word, ending at least 6 points
// before it.
QStringList dateColumnFaults(const std::vector<PdfPage> &pages, const QString &nextText)
{
    static const QRegularExpression day(QStringLiteral("^(\\d{1,2}/\\d{1,2}/\\d{4}|\\d{4}/\\d{1,2}/\\d{1,2})$"));
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    constexpr double kClear = 6;
    QStringList faults;
    int dates = 0;
    for (const PdfPage &page : pages)
        for (const PdfWord &date : page.words) {
            if (!day.match(date.text).hasMatch())
                continue;
            const double middle = (date.yMin + date.yMax) / 2;
            // the words of its line, left to right
            std::vector<const PdfWord *> line;
            for (const PdfWord &w : page.words)
                if (std::abs((w.yMin + w.yMax) / 2 - middle) < 2.5)
                    line.push_back(&w);
            std::sort(line.begin(), line.end(), [](const PdfWord *a, const PdfWord *b) { return a->xMin < b->xMin; });
            const auto at = std::find(line.begin(), line.end(), &date);
            const QString where = QStringLiteral("\"%1\" at %2,%3").arg(date.text).arg(date.xMin).arg(date.yMin);
            if (at == line.begin() || !number.match((*(at - 1))->text).hasMatch())
                continue;  // the page's or the sheet's date, in no table row
            ++dates;
            const PdfWord &row = **(at - 1);
            if (std::abs((date.yMax - date.yMin) - (row.yMax - row.yMin)) > 0.2)
                faults << where + QStringLiteral(": %1 pt high among %2 pt").arg(date.yMax - date.yMin).arg(row.yMax - row.yMin);
            if (nextText.isEmpty())
                continue;
            const auto next = std::find_if(at, line.end(), [&](const PdfWord *w) { return w->text == nextText; });
            if (next == line.end() || next == at)
                faults << where + QStringLiteral(": no \"%1\" after it").arg(nextText);
            else if ((*next)->xMin - (*(next - 1))->xMax < kClear)
                faults << where + QStringLiteral(": ends %1 pt before \"%2\"").arg((*next)->xMin - (*(next - 1))->xMax).arg(nextText);
        }
    if (dates == 0)
        faults << QStringLiteral("no date printed");
    return faults;
}

// The page header, on every page, in a bold face: its title, its kind text in the interface's language and
// its date, Japanese characters as well as Latin, none in a regular face drawn twice.
QStringList headerFaults(const std::vector<TestSupport::PdfRun> &runs)
{
    constexpr double kLine = 4;  // points: a Japanese face's box starts higher on the same line
    QStringList faults;
    QSet<int> headed;
    for (const TestSupport::PdfRun &title : runs) {
        if (!title.text.startsWith(QLatin1String("QM-7T Data Logger"))
            && !title.text.startsWith(QLatin1String("CALIBRATION REPORT")))
            continue;
        headed.insert(title.page);
        for (const TestSupport::PdfRun &r : runs)
            if (r.page == title.page && std::abs(r.top - title.top) < kLine && !r.bold)
                faults << QStringLiteral("\"%1\" on page %2 in %3, not bold").arg(r.text).arg(r.page + 1).arg(r.face);
    }
    if (headed.isEmpty())
        faults << QStringLiteral("no page header");
    return faults;
}

// Every text of a printout but its page title and date (bold) at one size: headings, cells and the
// further lines of a long text all at the size of their rows.
QStringList sizeFaults(const std::vector<TestSupport::PdfRun> &runs)
{
    QMap<double, int> counts;
    for (const TestSupport::PdfRun &r : runs)
        if (!r.bold)
            ++counts[r.size];
    if (counts.isEmpty())
        return {QStringLiteral("no text")};
    const double body = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                            return a.second < b.second;
                        })->first;
    QStringList faults;
    for (const TestSupport::PdfRun &r : runs)
        if (!r.bold && std::abs(r.size - body) > 0.2)
            faults << QStringLiteral("\"%1\" on page %2 at %3,%4: %5 pt among %6 pt")
                          .arg(r.text)
                          .arg(r.page + 1)
                          .arg(r.left)
                          .arg(r.top)
                          .arg(r.size)
                          .arg(body);
    return faults;
}

// The words of a page line by line, each line from the left.
std::vector<std::vector<const PdfWord *>> linesOf(const PdfPage &page)
{
    std::vector<const PdfWord *> words;
    for (const PdfWord &w : page.words)
        words.push_back(&w);
    std::sort(words.begin(), words.end(), [](const PdfWord *a, const PdfWord *b) { return a->yMin < b->yMin; });
    std::vector<std::vector<const PdfWord *>> lines;
    for (const PdfWord *w : words) {
        const double middle = (w->yMin + w->yMax) / 2;
        if (lines.empty() || std::abs((lines.back()[0]->yMin + lines.back()[0]->yMax) / 2 - middle) >= 2.5)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    for (auto &line : lines)
        std::sort(line.begin(), line.end(), [](const PdfWord *a, const PdfWord *b) { return a->xMin < b->xMin; });
    return lines;
}

// The texts of a line: its words, a blank apart at most, joined.
struct LineText {
    double xMin, xMax;
    QStringList words;
};
std::vector<LineText> textsOf(const std::vector<const PdfWord *> &line)
{
    std::vector<LineText> texts;
    for (const PdfWord *w : line) {
        if (texts.empty() || w->xMin - texts.back().xMax > 0.35 * (w->yMax - w->yMin))
            texts.push_back({w->xMin, w->xMax, {}});
        texts.back().xMax = std::max(texts.back().xMax, w->xMax);
        texts.back().words << w->text;
    }
    return texts;
}

// The texts of a line as the eye groups them: words a blank apart or closer make one text, those of
// a script without blanks run together.
QStringList groupedTexts(const std::vector<const PdfWord *> &line)
{
    QStringList texts;
    double end = 0;
    for (const PdfWord *w : line) {
        const double gap = w->xMin - end;
        const double height = w->yMax - w->yMin;
        if (texts.isEmpty() || gap > 0.35 * height)
            texts << w->text;
        else
            texts.last() += (gap > 0.1 * height ? QStringLiteral(" ") : QString()) + w->text;
        end = w->xMax;
    }
    return texts;
}

// The cells of a table whose texts must stand whole on paper: every date with its time on one line,
// or its date over its time (never broken elsewhere, never without its time), and every number on
// one line. Each cell is found once among the texts of the printout's lines, as many times as the
// table holds it.
QStringList unbrokenCellFaults(const std::vector<PdfPage> &pages, const QStringList &cells)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+([.,]\\d+)*$"));
    QHash<QString, int> printed;
    for (const PdfPage &page : pages)
        for (const auto &line : linesOf(page))
            for (const QString &text : groupedTexts(line))
                ++printed[text];
    const auto take = [&printed](const QString &text) {
        auto at = printed.find(text);
        if (at == printed.end() || *at == 0)
            return false;
        --*at;
        return true;
    };
    const GeneralDateFormat dates;
    QStringList faults;
    int checked = 0;
    for (const QString &cell : cells) {
        const QString text = cell.trimmed();
        bool isDate = false;
        dates.parse(text, &isDate);
        const QString day = isDate ? dates.datePart(text) : QString();
        const QString time = text.mid(day.size()).trimmed();
        if (isDate && !time.isEmpty() && text.startsWith(day)) {
            ++checked;
            if (!take(text) && !(printed.value(day) > 0 && printed.value(time) > 0 && take(day) && take(time)))
                faults << QStringLiteral("\"%1\" not whole, nor its date over its time").arg(text);
        } else if (number.match(text).hasMatch()) {
            ++checked;
            if (!take(text))
                faults << QStringLiteral("\"%1\" not whole").arg(text);
        }
    }
    if (checked == 0)
        faults << QStringLiteral("no date or number in the table");
    return faults;
}

// The texts a grid shows below its headings.
QStringList gridCells(const QmGrid &grid)
{
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            if (!grid.colHidden(c) && grid.colWidth(c) > 0 && !grid.rowHidden(r))
                texts << grid.textMatrix(r, c);
    return texts;
}

// The heading rows of a printout's tables (a line starting with one of starts) against the rows
// below them, down to the next heading row, on every page: each heading stands over its own column's
// cells, or over the paper right of them, and clear of its neighbours'. A column is a strip of the
// line that cells fill, with no cell across its edges. A heading stands over its values: on the
// centre of its cells where they are centred, else centred on the width they take, or across all
// of them; the headings of a line not starting with one of centred may also start at their edge.
QStringList headingFaults(const std::vector<PdfPage> &pages, const QStringList &starts, const QStringList &centred)
{
    constexpr double kOver = 0.3;  // points: boxes of neighbours may touch
    QStringList faults;
    int headingRows = 0;
    for (const PdfPage &page : pages) {
        const auto lines = linesOf(page);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!starts.contains(lines[i][0]->text))
                continue;
            ++headingRows;
            std::vector<LineText> cells;
            for (size_t j = i + 1; j < lines.size() && !starts.contains(lines[j][0]->text); ++j)
                for (const LineText &t : textsOf(lines[j]))
                    cells.push_back(t);
            std::sort(cells.begin(), cells.end(), [](const LineText &a, const LineText &b) { return a.xMin < b.xMin; });
            struct Column {
                double xMin, xMax;
                std::vector<const LineText *> cells;
            };
            std::vector<Column> columns;
            for (const LineText &c : cells) {
                if (!columns.empty() && c.xMin < columns.back().xMax + kOver)
                    columns.back().xMax = std::max(columns.back().xMax, c.xMax);
                else
                    columns.push_back({c.xMin, c.xMax, {}});
                columns.back().cells.push_back(&c);
            }
            if (columns.empty())
                continue;
            std::vector<QString> claimed(columns.size());
            for (const LineText &h : textsOf(lines[i])) {
                const QString heading = h.words.join(u' ');
                const QString where = QStringLiteral("heading \"%1\" on page %2 at %3").arg(heading).arg(lines[i][0]->page + 1).arg(h.xMin);
                std::vector<size_t> over;
                for (size_t c = 0; c < columns.size(); ++c)
                    if (std::min(h.xMax, columns[c].xMax) - std::max(h.xMin, columns[c].xMin) > kOver)
                        over.push_back(c);
                if (over.size() > 1)
                    faults << where + QStringLiteral(": over %1 columns of cells").arg(over.size());
                // over its cells, else over the paper right of the column left of it
                size_t own = over.empty() ? columns.size() : over[0];
                for (size_t c = 0; over.empty() && c < columns.size() && columns[c].xMin < h.xMin; ++c)
                    own = c;
                if (own == columns.size()) {
                    faults << where + QStringLiteral(": left of every column");
                    continue;
                }
                if (!claimed[own].isEmpty())
                    faults << where + QStringLiteral(": over the column of \"%1\"").arg(claimed[own]);
                claimed[own] = heading;
                // the column's cells: most starting at its edge, or most on one centre
                const Column &column = columns[own];
                std::vector<double> middles;
                qsizetype atEdge = 0;
                for (const LineText *c : column.cells) {
                    atEdge += c->xMin - column.xMin < 0.5 ? 1 : 0;
                    middles.push_back((c->xMin + c->xMax) / 2);
                }
                std::sort(middles.begin(), middles.end());
                const double middle = middles[middles.size() / 2];
                const auto onMiddle = std::count_if(middles.begin(), middles.end(), [&](double m) { return std::abs(m - middle) < 1; });
                const bool centredCells = 2 * onMiddle > qsizetype(middles.size());
                const bool edgeCells = 2 * atEdge > qsizetype(middles.size());
                const double headingMiddle = (h.xMin + h.xMax) / 2;
                const bool onTheirMiddle = std::abs(headingMiddle - middle) <= 1;
                // over its values: its middle over them, across all of them, or at their edge with
                // them. A heading stands alike on every page, over most values of the whole table:
                // a page's values may be narrower.
                const bool onTheirWidth = headingMiddle >= column.xMin - 1 && headingMiddle <= column.xMax + 1;
                const bool acrossThem = h.xMin <= column.xMin + 1 && h.xMax >= column.xMax - 1;
                const bool atTheirEdge = edgeCells && std::abs(h.xMin - column.xMin) <= 1;
                const bool centredHeading = centred.contains(lines[i][0]->text);
                // cells of one width tell no alignment: either will do
                if (centredCells && !edgeCells && !onTheirMiddle && !acrossThem)
                    faults << where + QStringLiteral(": centred at %1 over cells centred at %2").arg(headingMiddle).arg(middle);
                else if (!(centredCells && !edgeCells) && !onTheirWidth && !acrossThem && !(atTheirEdge && !centredHeading))
                    faults << where + QStringLiteral(": its middle at %1, over values from %2 to %3")
                                          .arg(headingMiddle)
                                          .arg(column.xMin)
                                          .arg(column.xMax);
            }
        }
    }
    if (headingRows == 0)
        faults << QStringLiteral("no heading row");
    return faults;
}

// The kind of a Japanese word a character belongs to: katakana (with its long mark), kanji,
// hiragana; 0 for any other.
int japaneseKind(QChar c)
{
    if (c.script() == QChar::Script_Katakana || c == u'\u30FC')
        return 1;
    if (c.script() == QChar::Script_Han)
        return 2;
    return c.script() == QChar::Script_Hiragana ? 3 : 0;
}

// The words of a heading row (a line starting with one of starts) that are not whole words of the
// texts a table may head with: a heading broken inside a word over two lines. A word breaks after a
// blank or before "(", and Japanese, which has no blanks, where a word of katakana, of kanji or of
// hiragana ends ("シリアル|番号", "日付|/|時刻"); a printed word is one or more such pieces of one text.
QStringList brokenHeadingWords(const std::vector<PdfPage> &pages, const QStringList &starts, const QStringList &texts)
{
    QSet<QString> pieces;
    for (const QString &text : texts)
        for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
            for (const QString &piece : word.split(QRegularExpression(QStringLiteral("(?=\\()")), Qt::SkipEmptyParts)) {
                qsizetype from = 0;
                for (qsizetype at = 1; at <= piece.size(); ++at)
                    if (at == piece.size() || japaneseKind(piece.at(at)) != japaneseKind(piece.at(at - 1))) {
                        pieces.insert(piece.mid(from, at - from));
                        from = at;
                    }
            }
    const auto whole = [&](const QString &word) {
        std::vector<bool> ends(size_t(word.size()) + 1, false);
        ends[0] = true;
        for (qsizetype i = 0; i < word.size(); ++i)
            for (qsizetype j = i + 1; ends[size_t(i)] && j <= word.size(); ++j)
                ends[size_t(j)] = ends[size_t(j)] || pieces.contains(word.mid(i, j - i));
        return bool(ends.back());
    };
    QStringList faults;
    for (const PdfPage &page : pages)
        for (const auto &line : linesOf(page))
            if (starts.contains(line[0]->text))
                for (const PdfWord *w : line)
                    if (!whole(w->text))
                        faults << QStringLiteral("heading word \"%1\" on page %2 at %3 is not a whole word").arg(w->text).arg(w->page + 1).arg(w->xMin);
    return faults;
}

// The texts of every table of a window, its headings among them.
QStringList gridTexts(const QWidget &window)
{
    QStringList texts;
    for (const QmGrid *grid : window.findChildren<QmGrid *>())
        for (int r = 0; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                texts << grid->textMatrix(r, c);
    return texts;
}

// Texts of a line that stand closer than 6 points to their neighbour: a gap wider than a blank (a
// quarter of the words' box height, 0.3 with kerning) and narrower than 6 points. Only lines that end above maxY
// (points) count: a graph's labels below are spaced by rules of their own.
QStringList clearanceFaults(const std::vector<PdfPage> &pages, double maxY)
{
    constexpr double kClear = 6 - 0.01;  // the boxes are measured to a hundredth of a point
    QStringList faults;
    for (const PdfPage &page : pages)
        for (const auto &line : linesOf(page))
            for (size_t k = 1; k < line.size(); ++k) {
                const PdfWord &a = *line[k - 1];
                const PdfWord &b = *line[k];
                const double gap = b.xMin - a.xMax;
                const double blank = 0.3 * std::min(a.yMax - a.yMin, b.yMax - b.yMin);
                if (std::max(a.yMax, b.yMax) < maxY && gap > blank && gap < kClear)
                    faults << QStringLiteral("\"%1\" %2 pt from \"%3\" on page %4 at %5,%6")
                                  .arg(a.text)
                                  .arg(gap)
                                  .arg(b.text)
                                  .arg(page.words[0].page + 1)
                                  .arg(a.xMax)
                                  .arg(a.yMin);
            }
    return faults;
}

// The numbers a table prints at the start of its rows (left of a tenth of the page), page by page.
QList<int> printedRowNumbers(const std::vector<PdfPage> &pages)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QList<int> numbers;
    for (const PdfPage &page : pages)
        for (const auto &line : linesOf(page))
            if (line.size() > 1 && line[0]->xMin < 0.1 * page.width && number.match(line[0]->text).hasMatch())
                numbers << line[0]->text.toInt();
    return numbers;
}

QList<int> sequence(int n)
{
    QList<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers << i;
    return numbers;
}

// The row numbers of a table on the screen: the numbers of its grid's first column.
QList<int> gridRowNumbers(const QmGrid &grid)
{
    QList<int> numbers;
    for (int r = 1; r < grid.rows(); ++r) {
        bool ok = false;
        const int n = grid.textMatrix(r, 0).toInt(&ok);
        if (ok)
            numbers << n;
    }
    return numbers;
}

// A calibration history of many records, each of four gases, the last a combined sensor of a long
// title ("H2_CO-H2(2000.0ppm)"), and a bump-test history.
void writeHistories(MemoryImage &image)
{
    const VbDate day = VbDate::fromParts(2024, 5, 3, 10, 0, 0);
    for (int i = 0; i < kCalibrations; ++i) {
        HistoryBlockSpec block;
        block.header = FourGasHeader(day.addDays(-i));
        ChannelBlockSpec &combined = block.header.channels[3];
        combined.name = QStringLiteral("H2_CO-H2");
        combined.full = 20000;
        combined.format = 0x21;
        block.entries = {{0x60, 50, 100, 1, 0}, {0x61, 209, 250, 1, 0}, {0x62, 0, 250, 1, 0}, {0x63, 0, 500, 1, 0}};
        image.write(0x70000 + 0x100 * i, EncodeHistoryBlock(block));
    }
    for (int i = 0; i < kBumpTests; ++i) {
        HistoryBlockSpec block;
        block.header = FourGasHeader(day.addDays(1 - i));
        block.entries = {{0x70, 50, 48, 1, 0}, {0x71, 180, 209, 0, 1}, {0x72, 25, 24, 1, 0}, {0x73, 50, 51, 1, 0}};
        image.write(0x90000 + 0x100 * i, EncodeHistoryBlock(block));
    }
}
// A text far longer than its column, as a database another program wrote may hold: a row that holds
// it goes on over many lines.
const QString kLongText = QStringLiteral(
    "North-west warehouse, second floor, the gas cabinet beside the loading bay of building seven, shelf four, "
    "checked by the night shift after the replacement of the sensor cell from the service kit and logged again "
    "by the day shift");

// Normal-operation snapshots of IDs as long as the instrument keeps them, after the snapshots already
// written.
void writeLongIdSnapshots(MemoryImage &image, int firstPage)
{
    const VbDate taken = VbDate::fromParts(2024, 6, 10, 13, 0, 0);
    for (int k = 0; k < kLongIdSnapshots; ++k) {
        SnapShotPageSpec spec;
        spec.header = FourGasHeader(taken.addSeconds(60 * k));
        spec.header.lunchBreak = 1;
        spec.header.userId = QStringLiteral("MAINTENANCE-W%1").arg(k, 3, 10, QLatin1Char('0'));
        spec.header.stationId = QStringLiteral("WAREHOUSE-MW-%1").arg(k, 3, 10, QLatin1Char('0'));
        for (int c = 0; c < 6; ++c)
            spec.readings[size_t(c)] = SnapReadingSpec{quint16(10 * (c + 1) + k), 0};
        image.write(0x30000 + 0x100 * (firstPage + k), EncodeSnapShotPage(spec));
    }
}

// Setting changes as an instrument keeps them: another image every day, every field changed, the
// SEP No holding a line break, a carriage return and a control character as a real image's does.
void writeSettingChanges(MemoryImage &image)
{
    const VbDate day = VbDate::fromParts(2024, 4, 1, 9, 0, 0);
    for (int i = 1; i <= kSettingChanges; ++i) {
        QByteArray settings(248, '\0');
        for (int b = 0; b < settings.size(); ++b)
            settings[b] = char((b * 7 + i * 13) % 200);
        settings.replace(170, 10, "SEP\n" + QByteArray::number(1000 + i) + "\r\x01");
        WriteEventBlock(image, EventArea::SettingEvents, i, SettingEventBlock(day.addDays(i), quint16(300 + i), settings));
    }
}
}  // namespace

class TestPrintedPages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> w;
    std::unique_ptr<TestSupport::PdfPrint> m_print;
    ResLanguage m_language = ResLanguage::English;

    template <class Collection>
    void storeKind()
    {
        const QString why = TestSupport::storeImageLogs<Collection>(w->DumpFilePath, &w->CurrentInstrument());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Instruments of long IDs, calibrated and bump-tested, for the latest lists.
    void storeInstruments()
    {
        const QStringList gases{QStringLiteral("CH4"), QStringLiteral("O2"), QStringLiteral("H2S"), QStringLiteral("CO")};
        for (int i = 1; i <= kInstruments; ++i) {
            clsInstrument r;
            r.setSerialNo(QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0')));
            // IDs as long as an instrument keeps them
            r.setStationID(QStringLiteral("STATION-WEST-%1").arg(i, 3, 10, QLatin1Char('0')));
            r.setUserID(QStringLiteral("MAINTENANCE-W%1").arg(i, 3, 10, QLatin1Char('0')));
            for (int c = 0; c < gases.size(); ++c) {
                r.setgasName(c, gases[c]);
                r.setGasPoint(c, 1);
                r.setGasUnit(c, QStringLiteral("ppm"));
                r.setGasEnabled(c, true);
                r.setAutoCalib(c, 50);
                // some of them due, for the list of those that need calibration
                r.setCalibDate(c, VbDate::now().addDays(-i));
                r.setCalibBefore(c, 0.5f);
                r.setCalibAfter(c, 50.1f);
                r.setBumpDates(c, VbDate::now().addDays(-i));
                r.setBumpResult(c, 48);
                r.setBumpConcentration(c, 50);
            }
            r.setCalLimit(90);
            r.setBumpLimit(30);
            r.setBumpFunction(1);
            QString error;
            QVERIFY2(r.HistoryUpdate(&error), qPrintable(error));
        }
    }

    // A main window in the language on a database holding one download of every kind.
    void loadIn(ResLanguage language)
    {
        m_print.reset();
        w.reset();
        Database::closeAll();
        SetResLanguage(language);
        QLocale::setDefault(language == ResLanguage::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                              : QLocale(QLocale::English, QLocale::UnitedStates));
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        w->FirstActivation = false;
        gLimitDays = 30;
        gModelSwitch = true;  // the browser lists power events
        // the certificate is offered in Japanese too
        gShowDebugControls = true;
        m_language = language;
        MemoryImage image;
        CombinedScenario(image, {QStringLiteral("download")});
        writeLongIdSnapshots(image, 4);
        writeHistories(image);
        writeSettingChanges(image);
        QVERIFY(image.save(w->DumpFilePath));
        storeKind<clsIntervals>();
        storeKind<clsAlarms>();
        storeKind<clsAlarmEvents>();
        storeKind<clsTroubleEvents>();
        storeKind<clsPowerEvents>();
        storeKind<clsSettingEvents>();
        storeKind<clsHistorys>();
        QString error;
        QVERIFY2(ImportSnapShots(w->DumpFilePath, QStringLiteral("QM-7T"), &w->CurrentInstrument(), &error),
                 qPrintable(error));
        storeInstruments();
        // The sensor history, which only another program writes.
        QVERIFY(TestSupport::dbExec(QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Types, SerialNo, StationID, "
                                                   "UserID, Dates) VALUES (?, 'QM-7T', 8, 'SN0900', 'ST9', 'U9', "
                                                   "'2024-02-01 08:00:00')"),
                                    {kSensorLog}));
        // Its texts as another program wrote them, some longer than their column.
        QVERIFY(TestSupport::dbExec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO SensorHistory (RelNo, Dates, SensorNo, gasName, FullScale) "
                           "SELECT ?, datetime('2024-01-20 10:00:00', '-' || i || ' hours'), i % 5, "
                           "CASE WHEN i % 4 = 0 OR i % 7 = 0 THEN ? ELSE 'H2S' END, 30.5 FROM n"),
            {kSensorChanges, kSensorLog, kLongText}));
        // and snapshot IDs so, on landscape pages
        QVERIFY(TestSupport::dbExec(QStringLiteral("UPDATE SnapShot SET StationID = ? WHERE SeqNo % 3 = 0"), {kLongText}));
        // An alarm-event log the instrument filled again and again: row numbers of four digits.
        QVERIFY(TestSupport::dbExec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO Alarm_Event (RelNo, GasNo, GasName, Alarm_Type, Dates) "
                           "SELECT e.RelNo, e.GasNo, CASE WHEN i % 3 = 0 THEN 'H2_CO-H2(2000.0ppm)' ELSE e.GasName END, "
                           "e.Alarm_Type, datetime(e.Dates, '-' || i || ' minutes') FROM n, Alarm_Event e"),
            {kAlarmEventCopies}));
        // The snapshots' instrument switched on before them: the first snapshot log holds them all.
        QVERIFY(TestSupport::dbExec(QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Types, SerialNo, StationID, UserID, "
                                                   "Dates, FolderID, Names) VALUES (?, 'QM-7T', 7, 'SN0001', 'ST9', 'U9', "
                                                   "'2024-06-10 11:00:00', '-----', 'Power Events')"),
                                    {kSnapshotPowerLog}));
        QVERIFY(TestSupport::dbExec(QStringLiteral("INSERT INTO Power_Event (RelNo, LogCnt, Dates, Power_Type) "
                                                   "VALUES (?, 0, '2024-06-10 11:00:00', 1)"),
                                    {kSnapshotPowerLog}));
        // Three of the trends' channels are combined sensors, of the longest name an instrument gives:
        // titles up to "H2_CO-H2(2000.0ppm)" crowd the tables' lines, the graphs' scale names their
        // columns (the third one's on the left running on towards the plot).
        QVERIFY(TestSupport::dbExec(
            QStringLiteral("UPDATE Log_head SET Gas2Name = 'H2_CO-H2', Gas3Name = 'H2_CO-H2', Gas4Name = 'H2_CO-H2', "
                           "Gas4Full = 2000, Gas4Point = 1, Gas4Unit = 'ppm' WHERE Types IN (1, 2)")));
        m_print = std::make_unique<TestSupport::PdfPrint>();
    }

    // The viewed log of the kind printed by the data viewer's print command.
    void printViewed(int types, bool graph)
    {
        w->optBrowse[graph ? 1 : 0]->setChecked(true);
        const QString why = TestSupport::viewStoredLog(*w, *w->findChild<LogBrowser *>(), types);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_print->choosePdf();
        w->cmdBrowse[0]->click();
    }

    void printSensorHistory()
    {
        frmPrint p;
        p.DataType = frmPrint::SensorHistory;
        p.SeqNo = kSensorLog;
        p.ModelName = QStringLiteral("QM-7T");
        p.frmObj = w.get();
        m_print->choosePdf();
        QString error;
        QVERIFY2(p.GoPrinter(&error), qPrintable(error));
    }

    void printList(bool bump, int view)
    {
        w->cmdInst_Click(3);
        (bump ? w->optBumpHistory : w->optHistory)[size_t(view)]->click();
        QVERIFY((bump ? w->vfgBumpHistory : w->vfgHistory)->rows() > 1);
        m_print->choosePdf();
        (bump ? w->cmdLastBump : w->cmdLastCal)->click();
    }

    // The first calibration's certificate with every field filled to its limit.
    void printCertificate()
    {
        printViewed(3, false);
        DataViewer *v = w->findChild<DataViewer *>();
        QmGrid *t = w->vfgBrowse;
        t->showCell(1, 3);
        QTest::mouseClick(t->viewport(), Qt::RightButton, {}, t->visualRect(t->model()->index(1, 3)).center());
        QVERIFY(v->mnuCertificate->isVisible());
        Dialogs::onNextModal([](QDialog *d) {
            auto *f = qobject_cast<frmCertificate *>(d);
            const QString words = QStringLiteral("Calibrated with certified gas mixtures traceable to national "
                                                 "standards under the laboratory's procedure QP-17 ");
            for (QTextEdit *box : {f->txtLABO_NAME, f->txtLABO_ADR, f->txtSTD, f->txtTRACE, f->txtENV, f->txtOBSERV})
                frmCertificate::setText(box, (words + words + words).left(box->property("MaxLength").toInt()));
            f->txtEXEC->setText(QStringLiteral("Wolfgang Maximilian Brandt"));
            f->cmdPrint->click();
            return d->result();
        });
        m_print->choosePdf();
        v->btnCertificate->trigger();
        v->mnuCertificate->hide();
    }

    // The dates and numbers of the sensor history as stored (loadIn), newest first.
    static QStringList sensorHistoryCells()
    {
        QStringList cells;
        const QDateTime last(QDate(2024, 1, 20), QTime(10, 0));
        for (int i = 1; i <= kSensorChanges; ++i)
            cells << QString::number(i) << FormatGeneralDate(last.addSecs(-3600 * i)) << QString::number(i % 5)
                  << QLocale().toString(30.5);  // the full scale in the locale's form
        return cells;
    }

    // The words of the record's first and last rows: each page holds as many of one as of the other.
    static std::pair<QString, QString> recordEnds(int types)
    {
        return types == 3 ? std::pair{GetResText(5631), GetResText(5634)} : std::pair{GetResText(5631), GetResText(5683)};
    }

private slots:
    void initTestCase() { Dialogs::setScripted(true); }

    void cleanupTestCase()
    {
        m_print.reset();
        w.reset();
        Database::closeAll();
        SetResLanguage(ResLanguage::English);
    }

    void cleanup() { Dialogs::clearAnswers(); }

    void everyPrintout_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("types");
        QTest::addColumn<bool>("graph");
        const QList<std::tuple<const char *, int, bool>> viewed{
            {"interval graph", 1, true}, {"interval table", 1, false}, {"alarm graph", 2, true},
            {"alarm table", 2, false},   {"calibration", 3, false},    {"bump test", 10, false},
            {"alarm events", 5, false},  {"trouble events", 6, false}, {"power events", 7, false},
            {"setting changes", 14, false}, {"snapshot", 11, false},   {"leak check", 13, false},
            {"benzene select", 16, false}, {"bar hole", 9, false}};
        for (const auto language : {ResLanguage::English, ResLanguage::Japanese}) {
            const int l = int(language);
            const QString in = language == ResLanguage::English ? QStringLiteral(" EN") : QStringLiteral(" JP");
            for (const auto &[name, types, graph] : viewed)
                QTest::newRow(qPrintable(name + in)) << l << "viewed" << types << graph;
            QTest::newRow(qPrintable("sensor history" + in)) << l << "sensor" << 8 << false;
            // the third view, a record per channel, has no print
            for (int view = 0; view < 2; ++view) {
                QTest::newRow(qPrintable(QStringLiteral("latest calibrations %1%2").arg(view).arg(in)))
                    << l << "calibration list" << view << false;
                QTest::newRow(qPrintable(QStringLiteral("latest bump tests %1%2").arg(view).arg(in)))
                    << l << "bump list" << view << false;
            }
            QTest::newRow(qPrintable("certificate" + in)) << l << "certificate" << 0 << false;
            // last: the trends' channels then keep the longest names an instrument takes
            for (const auto &[name, types] : {std::pair{"interval", 1}, std::pair{"alarm", 2}, std::pair{"bar hole", 9}})
                QTest::newRow(qPrintable(QStringLiteral("%1 of ten-letter names%2").arg(QLatin1String(name), in)))
                    << l << "ten-letter names" << types << false;
        }
    }
    void everyPrintout()
    {
        QFETCH(int, language);
        QFETCH(QString, what);
        QFETCH(int, types);
        QFETCH(bool, graph);
        if (!w || m_language != ResLanguage(language))
            loadIn(ResLanguage(language));
        QVERIFY(w && m_print);
        QFile::remove(m_print->file);
        Dialogs::clearShown();
        const bool viewed = what == QLatin1String("viewed") || what == QLatin1String("ten-letter names");
        if (what == QLatin1String("ten-letter names"))
            QVERIFY(TestSupport::dbExec(QStringLiteral(
                "UPDATE Log_head SET Gas1Name = 'WWWWWWWWWW', Gas2Name = 'WWWWWWWWWW', Gas3Name = 'WWWWWWWWWW', "
                "Gas4Name = 'WWWWWWWWWW', Gas5Name = 'WWWWWWWWWW', Gas1Full = 100, Gas1Point = 0, Gas1Unit = '%LEL', "
                "Gas4Full = 100, Gas4Point = 0, Gas4Unit = '%LEL' WHERE Types IN (1, 2, 9)")));
        if (viewed)
            printViewed(types, graph);
        else if (what == QLatin1String("sensor"))
            printSensorHistory();
        else if (what == QLatin1String("certificate"))
            printCertificate();
        else
            printList(what == QLatin1String("bump list"), types);
        for (const Dialogs::Shown &s : Dialogs::shown())
            QVERIFY2(s.kind != QLatin1String("message"), qPrintable(s.text));
        QVERIFY2(QFile::exists(m_print->file), "nothing printed");
        // QM7T_PRINTS names a folder that keeps the printouts, to look at them
        const QString keep = qEnvironmentVariable("QM7T_PRINTS");
        if (!keep.isEmpty()) {
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + ".pdf";
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(m_print->file, QDir(keep).filePath(name));
        }

        const std::vector<PdfPage> pages = TestSupport::pdfLayout(m_print->file);
        QVERIFY(!pages.empty());
        if (viewed && (types == 3 || types == 10)) {
            QVERIFY2(pages.size() >= 2, "the history fills more than a page");
            const auto [first, last] = recordEnds(types);
            int records = 0;
            for (const PdfPage &page : pages) {
                QCOMPARE(countOn(page, first), countOn(page, last));
                records += countOn(page, last);
            }
            QCOMPARE(records, types == 3 ? kCalibrations : kBumpTests);
        }
        if (viewed && types == 14) {
            // the SEP No's line breaks and control character print as marks inside its cell
            int marked = 0;
            for (const PdfPage &page : pages)
                marked += countOn(page, QString::fromUtf8("SEP¶1001¶·"));
            QCOMPARE(marked, 1);
            QVERIFY(pages.size() > 10);
        }
        if (viewed && (types == 3 || types == 10 || types == 14)) {
            const QStringList dateFaults = dateColumnFaults(pages, types == 14 ? QString() : GetResText(5631));
            QVERIFY2(dateFaults.isEmpty(), qPrintable(dateFaults.mid(0, 12).join(u'\n')));
        }
        const std::vector<TestSupport::PdfRun> runs = TestSupport::pdfRuns(m_print->file);
        const QStringList header = headerFaults(runs);
        QVERIFY2(header.isEmpty(), qPrintable(header.mid(0, 12).join(u'\n')));
        if (!graph && what != QLatin1String("certificate")) {
            const QStringList sizes = sizeFaults(runs);
            QVERIFY2(sizes.isEmpty(), qPrintable(sizes.mid(0, 12).join(u'\n')));
            // the channel table's label goes on over two lines, between its words, where the line
            // is short
            const QStringList starts{GetResText(5604), GetResText(5620), GetResText(5750),
                                     GetResText(5750).section(u'(', 0, 0), QStringLiteral("No.")};
            const QStringList headings = headingFaults(pages, starts, {GetResText(5620), QStringLiteral("No.")});
            QVERIFY2(headings.isEmpty(), qPrintable(headings.mid(0, 12).join(u'\n')));
            const QStringList broken = brokenHeadingWords(
                pages, starts,
                gridTexts(*w) << GetResText(5604) << GetResText(5605) << GetResText(5750) << QStringLiteral("No.")
                              << GetResText(5620) << GetResText(5621) << QStringLiteral("SensorNO Gas FullScale"));
            QVERIFY2(broken.isEmpty(), qPrintable(broken.mid(0, 12).join(u'\n')));
            // every numbered row on paper, once, in the order of the screen; a bar hole prints its
            // property sheet alone
            const bool sheetAlone = viewed && types == 9;
            const QList<int> expected = what == QLatin1String("sensor")          ? sequence(kSensorChanges)
                                        : sheetAlone                             ? QList<int>()
                                        : viewed        ? gridRowNumbers(*w->vfgBrowse)
                                        : what == QLatin1String("bump list")     ? gridRowNumbers(*w->vfgBumpHistory)
                                                                                 : gridRowNumbers(*w->vfgHistory);
            QVERIFY(sheetAlone || !expected.isEmpty());
            QCOMPARE(printedRowNumbers(pages), expected);
        }
        // every date, time and number of the table whole, none lost
        if (!graph && what != QLatin1String("certificate") && !(viewed && types == 9)) {
            const QStringList cells = what == QLatin1String("sensor")       ? sensorHistoryCells()
                                      : viewed                              ? gridCells(*w->vfgBrowse)
                                      : what == QLatin1String("bump list") ? gridCells(*w->vfgBumpHistory)
                                                                            : gridCells(*w->vfgHistory);
            const QStringList broken = unbrokenCellFaults(pages, cells);
            QVERIFY2(broken.isEmpty(), qPrintable(broken.mid(0, 12).join(u'\n')));
        }
        // a graph's labels are spaced by rules of their own: only the summary sheet above it counts
        const QStringList crowded = clearanceFaults(pages, graph ? 0.4 * pages[0].height : pages[0].height);
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded.mid(0, 12).join(u'\n')));
        const QStringList outside = TestSupport::pdfOutsidePrintableArea(pages);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 12).join(u'\n')));
        const QStringList faults = TestSupport::pdfLayoutFaults(pages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(u'\n')));
        if (graph) {
            // and the graph on the screen, of the same names
            const QStringList shown = TestSupport::graphTextOverlaps(*w->tsmGraph);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.mid(0, 12).join(u'\n')));
        }
        const QStringList unreadable =
            TestSupport::pdfUnreadableWords(m_print->file, pages, m_dir.filePath(QStringLiteral("page")));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.mid(0, 12).join(u'\n')));
    }

    // The sensor history in locales of other date forms, digits and scripts: every date with its
    // time on one line or over two, whole, nothing lost or printed over.
    void sensorHistoryInOtherLocales_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"de_DE", "ar_EG", "fa_IR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void sensorHistoryInOtherLocales()
    {
        QFETCH(QString, locale);
        if (!w)
            loadIn(ResLanguage::English);
        QVERIFY(w && m_print);
        const QLocale kept;
        const auto restore = qScopeGuard([kept] { QLocale::setDefault(kept); });
        QLocale::setDefault(QLocale(locale));
        QFile::remove(m_print->file);
        printSensorHistory();
        const std::vector<PdfPage> pages = TestSupport::pdfLayout(m_print->file);
        QVERIFY(!pages.empty());
        QStringList faults = unbrokenCellFaults(pages, sensorHistoryCells());
        faults << TestSupport::pdfLayoutFaults(pages) << TestSupport::pdfOutsidePrintableArea(pages);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(u'\n')));
    }
};

QTEST_MAIN(TestPrintedPages)
#include "tst_printedpages.moc"
