// The print window's row printer and the page rules every table, list and event report follows.

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/JapaneseBreaks.h"
#include "core/LocaleNumbers.h"
#include "core/ShownText.h"
#include "core/UnbrokenParts.h"
#include "platform/QmGrid.h"
#include "platform/QmPrinter.h"
#include "print/frmPrint.h"

namespace {
bool IsNumber(const QString &text)
{
    return IsShownNumber(text.trimmed());
}

enum Align { Left = 0, Centre = 1, Right = 2, RightIfNumber = 3, CentreIfNumber = 4 };

// Space a text keeps clear of its neighbours: a left-aligned one on its right, before the next
// text of its row; a centred one on either side of its column; a right-aligned one on its left.
constexpr double kClear = 120;  // 6 points
// The columns are kept as single-precision numbers: a text or word as wide as its column allows still
// fits.
constexpr double kRounding = 1;

Align Resolved(qint32 code, const QString &text)
{
    if (code == RightIfNumber)
        return IsNumber(text) ? Right : Centre;
    if (code == CentreIfNumber)
        return text.contains(QLatin1String("---")) || IsNumber(text) ? Centre : Left;
    return code == Centre || code == Right ? Align(code) : Left;
}

double StartX(double left, double width, double textWidth, Align align)
{
    switch (align) {
    case Centre: return left + (width - textWidth) / 2;
    case Right: return left + (width - textWidth) - 0.2 * width;
    default: return left;
    }
}

// The width a text may take in its column; a left-aligned text runs on over empty cells up to the
// next text of its row, or to the end of the line.
double Room(double width, double toNextText, Align align)
{
    switch (align) {
    case Centre: return width - 2 * kClear;
    case Right: return 0.8 * width - kClear;
    default: return toNextText - kClear;
    }
}

// The width of a column a text needs to keep clear of its neighbours, in one line.
double Needed(double textWidth, Align align)
{
    switch (align) {
    case Centre: return textWidth + 2 * kClear;
    case Right: return (textWidth + kClear) / 0.8;
    default: return textWidth + kClear;
    }
}

// The width of the widest part of a text that is never broken over two lines: a line breaks after
// a blank, before "(" and between Japanese words (QmPrinter::PrintWrapped), of what the page shows
// of it; a date, a time and a number stay whole.
double LongestWordWidth(const QmPrinter &target, const QString &text)
{
    double widest = 0;
    const QString shown = ShownText(text);
    if (const QStringList parts = UnbrokenParts(shown); !parts.isEmpty()) {
        for (const QString &part : parts)
            widest = std::max(widest, target.TextWidth(part));
        return widest;
    }
    for (const QString &word : shown.split(u' ', Qt::SkipEmptyParts)) {
        for (qsizetype from = 0; from < word.size();) {
            const qsizetype at = word.indexOf(u'(', from + 1);
            const qsizetype end = at < 0 ? word.size() : at;
            const QString part = word.mid(from, end - from);
            qsizetype start = 0;
            for (qsizetype next : JapaneseBreaks(part)) {
                widest = std::max(widest, target.TextWidth(part.mid(start, next - start)));
                start = next;
            }
            widest = std::max(widest, target.TextWidth(part.mid(start)));
            from = end;
        }
    }
    return widest;
}

double Sum(const std::vector<double> &widths) { return std::accumulate(widths.begin(), widths.end(), 0.0); }

// The share of a column's data rows whose texts keep their line however the line is shared: the
// rest, far wider than the column's others (one long ID among dates), go on over further lines
// before every row of another column does.
constexpr double kMostRows = 0.9;

// The least width that a share of the widths (0 to 1) stays within; 0 for none.
double MostOf(std::vector<double> widths, double share)
{
    if (widths.empty())
        return 0;
    const size_t kept = size_t(std::ceil(share * double(widths.size())));
    const size_t at = std::clamp<size_t>(kept, 1, widths.size()) - 1;
    std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(at), widths.end());
    return widths[at];
}

// Column widths from lower to upper that fill the line where they can: each column at least its lower
// width, and those of the least upper widths up to theirs first.
std::vector<double> Filled(const std::vector<double> &lower, const std::vector<double> &upper, double line)
{
    std::vector<double> widths(lower.size());
    const auto upTo = [&](double level) {
        for (size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(lower[i], std::min(upper[i], level));
        return Sum(widths);
    };
    double fits = 0;
    double over = *std::max_element(upper.begin(), upper.end());
    for (int step = 0; step < 40; ++step) {
        const double level = (fits + over) / 2;
        (upTo(level) <= line ? fits : over) = level;
    }
    upTo(fits);
    return widths;
}

// One text of a row where it is printed: its place, the width it may take, and whether it fits
// there on one line.
struct Cell {
    const QString *text;
    size_t column;
    double left;
    double width;  // on its lines
    double room;
    Align align;
    bool fits;
};

// Each text of a row with its place.
template <typename Each>
void EachCell(const frmPrint &print, const QmPrinter &target, const QStringList &texts, Each each)
{
    const auto &ColumnX = print.ColumnX;
    if (texts.size() > frmPrint::kColumns)
        throw std::out_of_range("a print row holds at most 11 texts");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        if (text.isEmpty())
            continue;
        const double left = ColumnX[size_t(i)];
        const double width = ColumnX[size_t(i) + 1] - left;
        const Align align = Resolved(print.ColumnAlign[size_t(i)], text);
        qsizetype next = i + 1;
        while (next < texts.size() && texts[next].isEmpty())
            ++next;
        const double nextText = next < texts.size() ? ColumnX[size_t(next)] : target.ScaleWidth();
        const double room = Room(width, nextText - left, align) + kRounding;
        // most texts fit: they are measured once
        double textWidth = target.TextWidth(text);
        const bool fits = textWidth <= room;
        if (!fits)
            textWidth = target.WrappedWidth(text, room);
        each(Cell{&text, size_t(i), StartX(left, width, textWidth, align), textWidth, room, align, fits});
    }
}

// A row's height when its tallest text takes that height.
double RowHeightOf(const QmPrinter &target, double tallestText)
{
    const double h = frmPrint::RowHeight(target);
    return std::max(h, h / target.TextHeight(QString()) * tallestText);
}

// Prints a row, each text where place puts it (its left edge).
template <typename Place>
void PrintCells(const frmPrint &print, QmPrinter &target, const QStringList &texts, Place place)
{
    const double y = target.CurrentY;
    double tallest = 0;  // a text too wide for its column takes further lines
    EachCell(print, target, texts, [&](const Cell &c) {
        target.CurrentX = place(c);
        target.CurrentY = y;
        if (c.fits)
            target.Print(*c.text, false);
        else
            tallest = std::max(tallest, target.PrintWrapped(*c.text, c.room, c.align != Left));
    });
    target.CurrentY = y + RowHeightOf(target, tallest);
}
}  // namespace

void frmPrint::PrintTableRow(QmPrinter &target, const QStringList &texts)
{
    PrintCells(*this, target, texts, [](const Cell &c) { return c.left; });
}

double frmPrint::TableRowHeight(const QmPrinter &target, const QStringList &texts) const
{
    double tallest = 0;
    EachCell(*this, target, texts, [&](const Cell &c) {
        if (!c.fits)
            tallest = std::max(tallest, target.WrappedHeight(*c.text, c.room));
    });
    return RowHeightOf(target, tallest);
}

void frmPrint::PrintHeadingRow(QmPrinter &target, const QStringList &texts)
{
    const std::array<qint32, kColumns> dataAlign = ColumnAlign;
    ColumnAlign.fill(Centre);
    PrintCells(*this, target, texts, [&](const Cell &c) {
        const double left = ColumnX[c.column];
        const double width = ColumnX[c.column + 1] - left;
        const auto [from, to] = m_values[c.column];
        if (from >= to || c.width > width - kClear)
            return c.left;
        // within its column, clear of the next one's texts
        return std::clamp((from + to - c.width) / 2, left, left + width - kClear - c.width);
    });
    ColumnAlign = dataAlign;
}

void frmPrint::MeasureValues(const QmPrinter &target, int columns, int rows, const std::function<QString(int, int)> &text)
{
    // the width most of a column's values take: one long text does not carry its heading away from
    // the rest
    std::array<std::vector<double>, kColumns> lefts;
    std::array<std::vector<double>, kColumns> rights;
    for (int r = 1; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns && c < kColumns; ++c)
            row << text(r, c);
        EachCell(*this, target, row, [&](const Cell &c) {
            lefts[c.column].push_back(-c.left);
            rights[c.column].push_back(c.left + c.width);
        });
    }
    for (size_t c = 0; c < size_t(kColumns); ++c)
        m_values[c] = {-MostOf(lefts[c], kMostRows), MostOf(rights[c], kMostRows)};
}

void frmPrint::ShareColumns(QmPrinter &target, int columns, int rows, const std::function<QString(int, int)> &text)
{
    // the values stand where the shared columns put them
    const auto measured = qScopeGuard([&] { MeasureValues(target, columns, rows, text); });
    // What each column needs for its texts on one line; for its data on one line, its heading
    // broken between words; for most of its data on one line, every date and number; for its dates
    // and numbers on one line and every word of its other texts; for every word of its texts; for
    // its heading's words, the longest word of most of its other data and every date's and number's
    // parts; and for its heading's words and those parts. A date breaks only between its date and
    // its time, and only after the names beside it have given way.
    std::vector<double> need(size_t(columns), 0);
    std::vector<double> data(size_t(columns), 0);
    std::vector<double> most(size_t(columns), 0);
    std::vector<double> kept(size_t(columns), 0);
    std::vector<double> whole(size_t(columns), 0);
    std::vector<double> least(size_t(columns), 0);
    std::vector<double> heading(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const size_t i = size_t(c);
        // a column repeats its texts: each is measured once, and counted as often as it stands
        struct Measured {
            double oneLine, word;
            bool unbroken;  // a date or a number
        };
        QHash<QString, Measured> measured;
        std::vector<double> lines, keptLines, otherLines;
        std::vector<double> words, keptWords, otherWords;
        for (int r = 0; r < rows; ++r) {
            const QString t = text(r, c);
            if (t.isEmpty())
                continue;
            auto known = measured.constFind(t);
            if (known == measured.constEnd()) {
                const Align align = r == 0 ? Centre : Resolved(ColumnAlign[i], t);
                known = measured.insert(t, {Needed(target.TextWidth(t), align),
                                            Needed(LongestWordWidth(target, t), align),
                                            r > 0 && !UnbrokenParts(ShownText(t)).isEmpty()});
            }
            const Measured m = *known;
            need[i] = std::max(need[i], m.oneLine);
            if (r == 0) {
                data[i] = most[i] = kept[i] = whole[i] = least[i] = heading[i] = m.word;
                continue;
            }
            lines.push_back(m.oneLine);
            words.push_back(m.word);
            (m.unbroken ? keptLines : otherLines).push_back(m.oneLine);
            (m.unbroken ? keptWords : otherWords).push_back(m.word);
        }
        data[i] = std::max(data[i], MostOf(lines, 1.0));
        most[i] = std::max({most[i], MostOf(otherLines, kMostRows), MostOf(keptLines, 1.0)});
        kept[i] = std::max({kept[i], MostOf(keptLines, 1.0), MostOf(otherWords, 1.0)});
        whole[i] = std::max(whole[i], MostOf(words, 1.0));
        least[i] = std::max({least[i], MostOf(otherWords, kMostRows), MostOf(keptWords, 1.0)});
        heading[i] = std::max(heading[i], MostOf(keptWords, 1.0));
    }
    const double line = ColumnX[size_t(columns)] - ColumnX[0];
    std::vector<double> widths(static_cast<size_t>(columns));
    if (Sum(need) <= line) {
        // The columns that lack room take it from those wider than their texts, in proportion.
        double lack = 0;
        double spare = 0;
        for (int c = 0; c < columns; ++c) {
            const double d = need[size_t(c)] - (ColumnX[size_t(c) + 1] - ColumnX[size_t(c)]);
            (d > 0 ? lack : spare) += std::abs(d);
        }
        if (lack <= 0)
            return;
        for (int c = 0; c < columns; ++c) {
            const double width = ColumnX[size_t(c) + 1] - ColumnX[size_t(c)];
            const double d = need[size_t(c)] - width;
            widths[size_t(c)] = width + (d > 0 ? d : d * lack / spare);
        }
    } else {
        // The line is too short for every text on one line: a heading goes on over further lines
        // before the data, which would make every row taller; the few texts far wider than their
        // column's others before the rest, even inside their words; names break between their words
        // before a date parts from its time; a text breaks between its words before it breaks in a
        // word; the few longest data words before the rest; and a heading's words last. A date, a
        // time and a number never break inside.
        const std::array<const std::vector<double> *, 7> levels{&need, &data, &most, &kept, &whole, &least, &heading};
        size_t at = 1;
        while (at + 1 < levels.size() && Sum(*levels[at]) > line)
            ++at;
        widths = Filled(*levels[at], *levels[at - 1], line);
        const double sum = Sum(widths);
        if (sum > line)  // not even the headings' words fit: they share the line
            for (double &w : widths)
                w *= line / sum;
    }
    double x = ColumnX[0];
    for (int c = 0; c < columns; ++c) {
        ColumnX[size_t(c)] = float(x);
        x += widths[size_t(c)];
    }
}

void frmPrint::FitBodyType(QmPrinter &target, const QList<QList<QStringList>> &tables)
{
    const double line = (1.00 - 0.02) * target.ScaleWidth();
    const auto fits = [&] {
        for (const QList<QStringList> &rows : tables) {
            std::vector<double> columns;
            for (qsizetype r = 0; r < rows.size(); ++r)
                for (qsizetype c = 0; c < rows[r].size(); ++c) {
                    const QString &t = rows[r][c];
                    if (t.isEmpty() || (r > 0 && UnbrokenParts(ShownText(t)).isEmpty()))
                        continue;
                    columns.resize(std::max(columns.size(), size_t(c) + 1), 0);
                    columns[size_t(c)] = std::max(columns[size_t(c)], Needed(LongestWordWidth(target, t), Centre));
                }
            if (Sum(columns) > line)
                return false;
        }
        return true;
    };
    constexpr double kStep = 0.25;  // points
    double points = target.Font().pointSizeF();
    while (!fits() && points - kStep >= QmPrinter::SmallestFittedPoints) {
        points -= kStep;
        target.setFontSize(points);
    }
    BodyPoints = points;
}

double frmPrint::RowHeight(const QmPrinter &target) { return 1.1 * target.TextHeight(QStringLiteral("W")); }

void frmPrint::PrintRule(QmPrinter &target, int drawWidth)
{
    target.DrawWidth = drawWidth;
    target.ForeColor = QColor(0, 0, 0);
    target.CurrentX = 0;
    const double y = target.CurrentY + 30;
    target.Line(0, y, target.ScaleWidth(), y);
    target.DrawWidth = 1;
}

bool frmPrint::BreakPage(QmPrinter &target, double nextHeight)
{
    // A record is not split, and no row runs off the printable area: a record that would not end on
    // this page starts the next.
    const bool full = target.CurrentY > 0.95 * target.ScaleHeight()
                      || target.CurrentY + nextHeight > target.ScaleHeight();
    if (!full)
        return false;
    target.NewPage();
    PrintPageHeader(target);
    target.CurrentY = 0.1 * target.ScaleWidth();
    return true;
}

QmGrid &frmPrint::BrowseGrid() const
{
    QmGrid *grid = frmObj ? frmObj->findChild<QmGrid *>(QStringLiteral("vfgBrowse")) : nullptr;
    if (!grid)
        throw std::invalid_argument("the report's table is not open");
    return *grid;
}
