// The grid's column measuring and fitting: the width a column's texts need, on one line or broken
// into two, and the widths that show every column whole within the grid.
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "core/JapaneseBreaks.h"
#include "core/WholeCharacters.h"
#include "platform/QmGrid.h"

namespace {
// The characters of a cut text that size a column of no other texts.
constexpr qsizetype kCutTextStart = 12;

// Where a text may break into two lines: at a blank (which goes), or before an opening bracket that
// follows a word (a gas name's range, "CH4(100%LEL)", goes to the second line), and in a text that
// holds Japanese between its words (core/JapaneseBreaks.h); beside a blank or a bracket, only where
// two words of letters meet ("インターバル" and "時間"), never inside a date or a time. f(at) for each
// place, first to last.
bool opensBracket(QChar c) { return c == u'(' || c == u'\uFF08'; }
template <typename F>
void forEachBreak(const QString &text, F f)
{
    QList<qsizetype> breaks;
    for (qsizetype at = 1; at < text.size(); ++at)
        if (text.at(at) == u' ' || (opensBracket(text.at(at)) && text.at(at - 1) != u' '))
            breaks << at;
    const bool atBlanks = !breaks.isEmpty();
    for (qsizetype at : JapaneseBreaks(text))
        if (!atBlanks || (text.at(at - 1).isLetter() && text.at(at).isLetter()))
            breaks << at;
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    for (qsizetype at : std::as_const(breaks))
        f(at);
}
// The text after a break at at: a blank is dropped, a bracket starts the second line.
qsizetype secondLineStart(const QString &text, qsizetype at) { return text.at(at) == u' ' ? at + 1 : at; }

// The break that leaves the longer of a text's two lines shortest (-1: none), and that line's width.
qsizetype bestBreak(const QFontMetrics &metrics, const QString &text, int *width)
{
    qsizetype best = -1;
    *width = metrics.horizontalAdvance(text);
    forEachBreak(text, [&](qsizetype at) {
        const int longer = std::max(metrics.horizontalAdvance(text.left(at)),
                                    metrics.horizontalAdvance(text.mid(secondLineStart(text, at))));
        if (longer < *width) {
            *width = longer;
            best = at;
        }
    });
    return best;
}

// The margin of a cell's text: the item view's text margins either side, the grid line, and what
// the view's layout of the text may need beyond its advance rounded to the nearest pixel (the view
// counts a fraction of a pixel whole: up to a pixel and a half more, "Test Result" 68 px for 66.6).
int textMargin(const QWidget *grid)
{
    return 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1 + 2;
}

// The advances of single characters in one font, each looked up once: a text's width estimated
// cheaply (kerning and shaping left out), to find among many rows the few texts worth measuring.
class CharAdvances {
public:
    explicit CharAdvances(const QFont &font) : m_metrics(font) { m_latin.fill(-1); }

    double of(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < m_latin.size()) {
            if (m_latin[u] < 0)
                m_latin[u] = float(m_metrics.horizontalAdvance(c));
            return m_latin[u];
        }
        auto it = m_other.constFind(u);
        if (it == m_other.constEnd())
            it = m_other.insert(u, float(m_metrics.horizontalAdvance(c)));
        return *it;
    }
    double oneLine(const QString &text)
    {
        double width = 0;
        for (QChar c : text)
            width += of(c);
        return width;
    }
    // The longer line of the text broken where it is best, as bestBreak breaks it.
    double twoLines(const QString &text)
    {
        const double whole = oneLine(text);
        double best = whole;
        double before = 0;
        qsizetype counted = 0;
        forEachBreak(text, [&](qsizetype at) {
            while (counted < at)
                before += of(text.at(counted++));
            const QChar c = text.at(at);
            best = std::min(best, std::max(before, whole - before - (c == u' ' ? of(c) : 0)));
        });
        return best;
    }
    // How far an estimate may fall short of the measured width: a character's width.
    double slack() const { return m_metrics.averageCharWidth(); }

private:
    QFontMetricsF m_metrics;
    std::array<float, 256> m_latin;
    QHash<char16_t, float> m_other;
};

// The widest measure(text) of a column's texts. Only the texts whose estimate comes within slack of
// the widest estimate are measured (at most kMeasuredAtMost of them, the widest estimates first);
// the others count with their estimate.
template <typename Text, typename Measure>
int widestOf(std::vector<Text> &texts, double slack, Measure measure)
{
    constexpr std::ptrdiff_t kMeasuredAtMost = 64;
    if (texts.empty())
        return 0;
    const auto narrower = [](const Text &a, const Text &b) { return a.estimate < b.estimate; };
    const auto wider = [](const Text &a, const Text &b) { return a.estimate > b.estimate; };
    const double top = std::max_element(texts.begin(), texts.end(), narrower)->estimate;
    auto end = std::partition(texts.begin(), texts.end(), [&](const Text &t) { return t.estimate >= top - slack; });
    if (end - texts.begin() > kMeasuredAtMost) {
        std::nth_element(texts.begin(), texts.begin() + kMeasuredAtMost, end, wider);
        end = texts.begin() + kMeasuredAtMost;
    }
    double rest = 0;
    for (auto it = end; it != texts.end(); ++it)
        rest = std::max(rest, it->estimate);
    int widest = int(std::ceil(rest));
    for (auto it = texts.begin(); it != end; ++it)
        widest = std::max(widest, measure(*it));
    return widest;
}

// The columns whose texts break into two lines so that the columns fit the room: those that gain
// most, until they fit. Where they never do, every column that gains breaks, or none where
// onlyWhereItFits.
std::vector<bool> columnsToBreak(const std::vector<int> &need, const std::vector<int> &two, int room, bool onlyWhereItFits)
{
    const size_t n = need.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return need[a] - two[a] > need[b] - two[b]; });
    std::vector<bool> broken(n, false);
    int needed = std::accumulate(need.begin(), need.end(), 0);
    for (size_t c : order) {
        if (needed <= room || two[c] >= need[c])
            break;
        needed -= need[c] - two[c];
        broken[c] = true;
    }
    // A column broken early for its large gain may stand on one line again in the room the later
    // ones left: the fewest texts break.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (broken[*it] && needed + need[*it] - two[*it] <= room) {
            needed += need[*it] - two[*it];
            broken[*it] = false;
        }
    if (needed > room && onlyWhereItFits)
        return std::vector<bool>(n, false);
    return broken;
}
}  // namespace

int QmGrid::twoLineWidthNeeded(int c) const
{
    if (c < 0 || c >= cols())
        return 0;
    if (const int *known = measuredWidth(m_twoLineWidths, c))
        return *known;
    const QFontMetrics plain(font());
    CharAdvances advances(font());
    std::vector<SizedText> texts = columnTexts(c);
    for (SizedText &t : texts)
        t.estimate = advances.twoLines(sizedText(t, c));
    QHash<QString, int> measured;
    const int widest = widestOf(texts, advances.slack(), [&](const SizedText &t) {
        const QString text = sizedText(t, c);
        auto it = measured.constFind(text);
        if (it == measured.constEnd()) {
            int width = 0;
            bestBreak(plain, text, &width);
            it = measured.insert(text, width);
        }
        return *it;
    });
    return keepWidth(m_twoLineWidths, c, widest > 0 ? widest + textMargin(this) : 0);
}

void QmGrid::setTwoLineRows(const QList<int> &breakable)
{
    // a row that may no longer break is one line again
    for (int r : std::as_const(m_twoLineRows))
        if (r < rows() && !breakable.contains(r)) {
            QTableView::setRowHeight(r, verticalHeader()->defaultSectionSize());
            m_frozenCols->setRowHeight(r, verticalHeader()->defaultSectionSize());
        }
    m_twoLineRows = breakable;
    m_narrowedWidths.clear();
    m_oneLineWidths.clear();
    scheduleFit();
}

bool QmGrid::columnNarrowed(int c) const
{
    return c >= 0 && size_t(c) < m_narrowedWidths.size() && m_narrowedWidths[size_t(c)] > 0;
}

int QmGrid::oneLineWidth(int r, int c) const
{
    QFont cellFont = font();
    cellFont.setBold(cellFontBold(r, c));
    return QFontMetrics(cellFont).horizontalAdvance(cellText(r, c)) + textMargin(this);
}

bool QmGrid::breaksInItsRow(int r, int c) const
{
    return isTwoLineRow(r) && columnNarrowed(c) && mergedRange(r, c).width() <= 1
           && twoLineText(cellText(r, c)) != cellText(r, c) && oneLineWidth(r, c) > m_narrowedWidths[size_t(c)];
}

bool QmGrid::cellBreaks(int r, int c) const
{
    return (m_twoLines && size_t(c) < m_twoLineCols.size() && m_twoLineCols[size_t(c)]) || breaksInItsRow(r, c);
}

void QmGrid::fitHeadings(std::vector<int> &need)
{
    const int n = cols();
    const int room = columnsRoom();
    int needed = std::accumulate(need.begin(), need.end(), 0);
    std::vector<int> narrowest(static_cast<size_t>(n), 0);
    std::vector<int> order;
    for (int c = 0; c < n; ++c) {
        narrowest[size_t(c)] = need[size_t(c)] > 0 ? widestText(c, true) : 0;
        order.push_back(c);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return need[size_t(a)] - narrowest[size_t(a)] > need[size_t(b)] - narrowest[size_t(b)];
    });
    // A column narrows no further than the excess asks: only the texts wider than it break, so that
    // a short label beside a long one keeps its one line.
    m_narrowedWidths.assign(size_t(n), 0);
    for (int c : order) {
        if (needed <= room || narrowest[size_t(c)] >= need[size_t(c)])
            break;
        const int target = std::max(narrowest[size_t(c)], need[size_t(c)] - (needed - room));
        int width = narrowest[size_t(c)];
        for (int r : std::as_const(m_twoLineRows))
            if (r < rows() && mergedRange(r, c).width() <= 1 && !cellText(r, c).isEmpty())
                if (const int one = oneLineWidth(r, c); one <= target)
                    width = std::max(width, one);
        needed -= need[size_t(c)] - width;
        need[size_t(c)] = width;
        m_narrowedWidths[size_t(c)] = width;
    }
    // Where even that leaves them wider than the grid, they stay broken: the sideways scroll is then
    // the least it can be, and a smaller type may yet bring them in.
}

void QmGrid::fitHeadingRows()
{
    // A row holding a broken text is two lines high, each as high as its texts' lines stand; the
    // others keep one line.
    const int n = cols();
    const int oneLine = verticalHeader()->defaultSectionSize();
    for (int r : std::as_const(m_twoLineRows)) {
        if (r >= rows())
            continue;
        bool twoLines = false;
        int lineHeight = 0;
        for (int c = 0; c < n; ++c)
            if (breaksInItsRow(r, c)) {
                twoLines = true;
                lineHeight = std::max(lineHeight, lineHeightOf(cellText(r, c)));
            }
        const int height = twoLines ? twoLineHeight(oneLine, lineHeight) : oneLine;
        QTableView::setRowHeight(r, height);
        m_frozenCols->setRowHeight(r, height);
    }
    syncFrozenSizes();
}

void QmGrid::setTwoLineFit(bool on, bool onlyWhereItFits)
{
    m_twoLineFit = on;
    m_twoLineOnlyWhereItFits = onlyWhereItFits;
    if (!on)
        setTwoLines(false, 0);
}

int QmGrid::twoLineRowHeight(int lineHeight) const
{
    return twoLineHeight(m_twoLines ? m_oneLineHeight : verticalHeader()->defaultSectionSize(), lineHeight);
}

int QmGrid::twoLineHeight(int oneLine, int lineHeight) const
{
    return std::max(oneLine + fontMetrics().lineSpacing(), oneLine - fontMetrics().height() + 2 * lineHeight);
}

int QmGrid::lineHeightOf(const QString &text) const
{
    QTextLayout layout(text, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return int(std::ceil(line.height()));
}

void QmGrid::setTwoLines(bool on, int lineHeight)
{
    if (!m_twoLines)
        m_oneLineHeight = verticalHeader()->defaultSectionSize();
    const int height = on ? twoLineRowHeight(lineHeight) : m_oneLineHeight;
    if (on == m_twoLines && height == verticalHeader()->defaultSectionSize())
        return;
    m_twoLines = on;
    for (QTableView *v : {static_cast<QTableView *>(this), m_frozenRows, m_frozenCols, m_frozenCorner}) {
        v->setWordWrap(on);
        {
            // the header reports every row it resizes: one layout of the view after all of them
            const QSignalBlocker quiet(v->verticalHeader());
            v->verticalHeader()->setDefaultSectionSize(height);
        }
        v->doItemsLayout();
    }
    syncFrozenSizes();
}

QString QmGrid::twoLineText(const QString &text) const
{
    int width = 0;
    const qsizetype at = bestBreak(fontMetrics(), text, &width);
    if (at < 0)
        return text;
    return text.left(at) + QChar(QChar::LineSeparator) + text.mid(secondLineStart(text, at));
}

int QmGrid::textWidthNeeded(int c) const
{
    return columnNarrowed(c) ? m_narrowedWidths[size_t(c)] : widestText(c, false);
}

int QmGrid::widestText(int c, bool headingsBroken) const
{
    if (c < 0 || c >= cols())
        return 0;
    // the width with the headings broken is kept apart from the width on one line
    const int key = 2 * c + int(headingsBroken);
    if (const int *known = measuredWidth(m_oneLineWidths, key))
        return *known;
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics metrics[2] = {QFontMetrics(font()), QFontMetrics(boldFont)};
    CharAdvances advances[2] = {CharAdvances(font()), CharAdvances(boldFont)};
    std::vector<SizedText> texts = columnTexts(c);
    const auto broken = [&](const SizedText &t) { return headingsBroken && isTwoLineRow(t.row); };
    for (SizedText &t : texts) {
        t.bold = cellFontBold(t.row, c);
        const QString text = sizedText(t, c);
        t.estimate = broken(t) ? advances[t.bold].twoLines(text) : advances[t.bold].oneLine(text);
    }
    // A column repeats few texts ("-----", a gas name, a date): each is measured once.
    QHash<QString, int> measured[2];
    const int widest = widestOf(texts, std::max(advances[0].slack(), advances[1].slack()), [&](const SizedText &t) {
        const QString text = sizedText(t, c);
        if (broken(t)) {
            int width = 0;
            bestBreak(metrics[t.bold], text, &width);
            return width;
        }
        auto it = measured[t.bold].constFind(text);
        if (it == measured[t.bold].constEnd())
            it = measured[t.bold].insert(text, metrics[t.bold].horizontalAdvance(text));
        return *it;
    });
    return keepWidth(m_oneLineWidths, key, widest > 0 ? widest + textMargin(this) : 0);
}

const int *QmGrid::measuredWidth(const MeasuredWidths &widths, int key) const
{
    const auto it = widths.find(key);
    if (m_mergePending || it == widths.end() || it->second.changes != textChanges() || it->second.font != font()
        || it->second.margin != textMargin(this))
        return nullptr;
    return &it->second.width;
}

int QmGrid::keepWidth(MeasuredWidths &widths, int key, int width) const
{
    widths[key] = {textChanges(), font(), textMargin(this), width};
    return width;
}

std::vector<QmGrid::SizedText> QmGrid::columnTexts(int c) const
{
    if (m_mergePending)
        const_cast<QmGrid *>(this)->applyMerges();
    // the rows where the column's cell is part of a wider merged one
    std::vector<bool> merged(size_t(rows()), false);
    for (const QRect &span : m_spans)
        if (span.width() > 1 && span.left() <= c && c <= span.right())
            for (int r = std::max(0, span.top()); r <= std::min(rows() - 1, span.bottom()); ++r)
                merged[size_t(r)] = true;
    // A stored text shown cut (core/ShownText.h) gives way: the column is as wide as its other texts,
    // and the cut text ends early in it, so that a name of a kilobyte does not carry the columns
    // beside it out of view. A column of cut texts only (a title and a reading, both with a long
    // unit) is as wide as their starts: it stays in view, never narrowed to nothing.
    std::vector<SizedText> texts, cut;
    texts.reserve(size_t(rows()));
    for (int r = 0; r < rows(); ++r) {
        const QString shown = cellText(r, c);
        if (merged[size_t(r)] || shown.isEmpty())
            continue;
        if (shown.size() == textMatrix(r, c).size())
            texts.push_back({r, false, 0});
        else
            cut.push_back({r, false, 0, true});
    }
    return texts.empty() ? cut : texts;
}

QString QmGrid::sizedText(const SizedText &text, int col) const
{
    const QString shown = cellText(text.row, col);
    return text.cut ? LeftWhole(shown, kCutTextStart) + QChar(0x2026) : shown;
}

void QmGrid::scheduleFit()
{
    if (!m_fitToText || m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        if (m_redraw)
            fitColumnsToText();
    });
}

int QmGrid::givenWidth(int c) const
{
    const int given = size_t(c) < m_givenWidths.size() ? m_givenWidths[size_t(c)] : -1;
    return given >= 0 ? given : horizontalHeader()->defaultSectionSize();
}

void QmGrid::setColumnsToEdge(bool on)
{
    m_columnsToEdge = on;
    if (m_fitToText)
        fitColumnsToText();
}

void QmGrid::setSmallerTypeToFit(double smallestScale)
{
    m_smallestTypeScale = smallestScale;
    scheduleFit();
}

int QmGrid::columnsTotal() const
{
    int total = 0;
    for (int c = 0; c < cols(); ++c)
        if (!isColumnHidden(c))
            total += columnWidth(c);
    return total;
}

int QmGrid::columnsRoom() const
{
    int room = viewport()->width();
    if (!verticalScrollBar()->isVisible() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && verticalHeader()->length() > viewport()->height())
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return room;
}

void QmGrid::fitColumnsToText()
{
    if (m_smallestTypeScale >= 1 || m_fittingType) {
        fitAtThisType();
        return;
    }
    m_fittingType = true;
    const int room = columnsRoom();
    // A trial of the smaller types is made once for the texts and the room: the fits that its font
    // changes bring do not repeat it.
    const bool tried = textChanges() == m_typeTrialChanges && room == m_typeTrialRoom;
    if (m_typeReduced && !tried) {
        restoreOwnType();
    } else if (tried && !m_typeReduced && m_typeTrialPoints > 0) {
        // back in the room of a trial that brought the columns in, after another room took them back
        // to the grid's own type: the trial's type again, as the trial is not made twice
        QFont smaller = font();
        smaller.setPointSizeF(m_typeTrialPoints);
        setFont(smaller);
        m_typeReduced = true;
    }
    fitAtThisType();
    if (!m_typeReduced && !tried && columnsTotal() > columnsRoom()) {
        m_ownFont = font();
        m_ownFontInherited = !testAttribute(Qt::WA_SetFont);
        m_typeTrialRoom = room;
        m_typeTrialChanges = textChanges();
        // the last step lands on the smallest type allowed where half a point would pass it
        const double smallest = std::max(SmallestPoints, m_ownFont.pointSizeF() * m_smallestTypeScale);
        while (columnsTotal() > columnsRoom() && font().pointSizeF() > smallest + 0.01) {
            QFont smaller = font();
            smaller.setPointSizeF(std::max(smallest, smaller.pointSizeF() - 0.5));
            setFont(smaller);
            fitAtThisType();
        }
        // a smaller type that does not bring the columns in only makes them harder to read
        m_typeReduced = true;
        if (columnsTotal() > columnsRoom()) {
            restoreOwnType();
            fitAtThisType();
        }
        m_typeTrialPoints = m_typeReduced ? font().pointSizeF() : 0;
    }
    m_fittingType = false;
}

void QmGrid::fitColumnsAfresh()
{
    if (m_typeReduced)
        restoreOwnType();
    m_typeTrialRoom = -1;
    fitColumnsToText();
}

// A type the grid took from its window is taken from it again, so that later changes there reach it.
void QmGrid::restoreOwnType()
{
    setFont(m_ownFontInherited ? QFont() : m_ownFont);
    m_typeReduced = false;
}

void QmGrid::fitAtThisType()
{
    m_fitToText = true;
    m_fittedRoom = columnsRoom();
    const int n = cols();
    std::vector<int> width(static_cast<size_t>(n)), need(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        width[size_t(c)] = isColumnHidden(c) ? 0 : givenWidth(c);
        need[size_t(c)] = width[size_t(c)] > 0 ? widestText(c, false) : 0;
    }
    // An empty grid has nothing to show whole: it keeps the widths it was given.
    if (std::all_of(need.begin(), need.end(), [](int w) { return w == 0; }))
        return;
    // The headings give way first (a range goes under its name), and only then does a column break
    // all its texts: a date and its time each on a line of their own.
    if (!m_twoLineRows.isEmpty())
        fitHeadings(need);
    if (m_twoLineFit) {
        std::vector<int> two(static_cast<size_t>(n), 0);
        for (int c = 0; c < n; ++c)
            two[size_t(c)] = need[size_t(c)] > 0 ? twoLineWidthNeeded(c) : 0;
        // Rows two lines high may be what brought the vertical scroll bar: where the texts fit beside
        // it on one line, they stand so and the bar goes, whichever way the grid came to this size.
        int room = m_fittedRoom;
        if (m_twoLines && verticalScrollBar()->isVisible()) {
            int oneLineLength = 0;
            for (int r = 0; r < rows(); ++r)
                if (!isRowHidden(r))
                    oneLineLength += isTwoLineRow(r) ? QTableView::rowHeight(r) : m_oneLineHeight;
            const int bar = verticalScrollBar()->width();
            if (oneLineLength <= viewport()->height() && std::accumulate(need.begin(), need.end(), 0) <= room + bar)
                room += bar;
        }
        m_twoLineCols = columnsToBreak(need, two, room, m_twoLineOnlyWhereItFits);
        bool wrap = false;
        int lineHeight = 0;
        for (int c = 0; c < n; ++c) {
            if (!m_twoLineCols[size_t(c)])
                continue;
            wrap = true;
            // a line of another script's face (a Japanese time) may stand taller than the grid's own
            for (int r = 0; r < std::min(rows(), fixedRows() + 1); ++r)
                lineHeight = std::max(lineHeight, lineHeightOf(textMatrix(r, c)));
        }
        // Only where it fits: rows two lines high that no longer all show would hide more than a
        // sideways scroll does. Broken, the columns fit the width: a sideways scroll bar shown now goes.
        const int heightRoom = viewport()->height()
                               + (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
        if (wrap && m_twoLineOnlyWhereItFits && rows() * twoLineRowHeight(lineHeight) > heightRoom) {
            m_twoLineCols.assign(size_t(n), false);
            wrap = false;
        }
        for (int c = 0; c < n; ++c)
            if (m_twoLineCols[size_t(c)])
                need[size_t(c)] = two[size_t(c)];
        setTwoLines(wrap, lineHeight);
    }
    if (!m_twoLineRows.isEmpty())
        fitHeadingRows();
    std::vector<int> fitted = width;
    int slack = 0;
    for (int c = 0; c < n; ++c) {
        fitted[size_t(c)] = std::max(width[size_t(c)], need[size_t(c)]);
        slack += fitted[size_t(c)] - need[size_t(c)];
    }
    int fittedTotal = 0;
    for (int w : fitted)
        fittedTotal += w;
    const int excess = fittedTotal - m_fittedRoom;
    if (excess < 0 && m_columnsToEdge) {
        // the room left goes to the last shown column
        for (int c = n - 1; c >= 0; --c)
            if (fitted[size_t(c)] > 0) {
                fitted[size_t(c)] -= excess;
                break;
            }
    } else if (excess > 0 && slack > 0) {
        // Each column gives its share of the excess in whole pixels, the pixels left over one each from
        // the first columns with room to spare: the columns then end at the grid's edge exactly.
        const int cut = std::min(excess, slack);
        int left = cut;
        for (int c = 0; c < n; ++c) {
            const int give = int(std::int64_t(fitted[size_t(c)] - need[size_t(c)]) * cut / slack);
            fitted[size_t(c)] -= give;
            left -= give;
        }
        for (int c = 0; c < n && left > 0; ++c)
            if (fitted[size_t(c)] > need[size_t(c)]) {
                --fitted[size_t(c)];
                --left;
            }
    }
    // A hidden column keeps the width it shows with again: Qt would take a width given now for it.
    for (int c = 0; c < n; ++c)
        if (!isColumnHidden(c) && columnWidth(c) != fitted[size_t(c)])
            setColumnWidth(c, fitted[size_t(c)]);
    // the scroll bars follow the widths now, not at a later turn of the event loop: a sheet that
    // came in shows no sideways bar left from the wider one before it
    updateGeometries();
}

