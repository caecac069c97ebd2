#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/QmFrameStyle.h"
#include "platform/QmGrid.h"
#include "platform/TextFit.h"
#include "support/DrawnTexts.h"
#include "support/TestSupport.h"

namespace {
QString nameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(b->text());
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        name += QStringLiteral(" \"%1\"").arg(l->text());
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        name += QStringLiteral(" \"%1\"").arg(g->title());
    return name;
}

// Composite controls draw their own insides: their children are no controls of the window's design.
bool ownsItsInsides(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w);
}

bool shown(const QWidget *w)
{
    return !w->isWindow() && w->isVisibleTo(w->window()) && w->width() > 0 && w->height() > 0;
}

// The width the column's texts need as the grid shows them: a grid whose rows are two lines high
// may break a column's texts at a blank.
int neededWidth(const QmGrid *grid, int c)
{
    return grid->twoLines() ? std::min(grid->textWidthNeeded(c), grid->twoLineWidthNeeded(c)) : grid->textWidthNeeded(c);
}

// A character of a katakana word, its long-vowel mark included ("ユーザー").
bool katakanaWord(QChar c) { return c.script() == QChar::Script_Katakana || c == u'\u30FC'; }
bool kanji(QChar c) { return c.script() == QChar::Script_Han; }

// A digit or a sign inside a date, a time or a number ("2024/04/" over "01", "11時54分" over "14秒").
bool figure(QChar c) { return c.isDigit() || QStringLiteral("/:.,-年月日時分").contains(c); }

// A date and its time may stand on two lines, the date whole on the first and the time whole on
// the second; a number, a date or a time broken anywhere else, or an "AM"/"PM" alone on its line,
// is read wrong.
// Without the marks that order a right-to-left text (an Arabic date's isolates and direction marks).
QString withoutMarks(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

bool breaksAFigure(const QString &markedFirst, const QString &markedSecond)
{
    const QString first = withoutMarks(markedFirst);
    const QString second = withoutMarks(markedSecond);
    if (first.isEmpty() || second.isEmpty())
        return false;
    static const QRegularExpression date(QStringLiteral("^\\d{1,4}([/.\\-年]\\d{1,4}){1,2}[日.]?$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression time(QStringLiteral("^(\\S{1,4} )?\\d{1,2}[:時]\\d{2}([:分]\\d{2}秒?)?( \\S{1,4})?$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression dayHalf(QStringLiteral("^(AM|PM|am|pm|午前|午後)$"));
    if (dayHalf.match(second).hasMatch())
        return true;
    if (!figure(first.back()) || !figure(second.front()))
        return false;
    return !(date.match(first).hasMatch() && time.match(second).hasMatch());
}

// Japanese has no blanks between its words: a cell's text broken between two of a katakana word
// ("シリア" over "ル番号") or between two kanji ("日" over "付/時刻") reads as two words.
// The fixed rows and the rows in view.
QList<int> shownRows(const QmGrid *grid)
{
    QList<int> rows;
    for (int r = 0; r < std::min(grid->fixedRows(), grid->rows()); ++r)
        rows << r;
    const int last = grid->rowAt(grid->viewport()->height() - 1);
    for (int r = std::max(grid->rowAt(0), grid->fixedRows()); r >= 0 && r <= (last < 0 ? grid->rows() - 1 : last); ++r)
        rows << r;
    return rows;
}

void checkBreaks(const QmGrid *grid, QStringList &faults)
{
    for (int r : shownRows(grid))
        for (int c = 0; c < grid->cols(); ++c) {
            const QString shown = grid->shownText(r, c);
            const qsizetype at = shown.indexOf(QChar(QChar::LineSeparator));
            if (at <= 0 || at + 1 >= shown.size())
                continue;
            const QChar before = shown.at(at - 1);
            const QChar after = shown.at(at + 1);
            const QString inside = (katakanaWord(before) && katakanaWord(after)) || (kanji(before) && kanji(after))
                                       ? QStringLiteral("a Japanese word")
                                   : breaksAFigure(shown.left(at), shown.mid(at + 1)) ? QStringLiteral("a date, time or number")
                                                                                       : QString();
            if (!inside.isEmpty())
                faults << QStringLiteral("%1 row %2 column %3: \"%4\" breaks inside %5")
                              .arg(nameOf(grid))
                              .arg(r)
                              .arg(c)
                              .arg(QString(shown).replace(QChar(QChar::LineSeparator), u'/'), inside);
        }
}

// What the view draws a cell's text in: the column less its grid line and the item view's margins
// either side; a text laid out wider than that is drawn cut.
void checkCutCells(const QmGrid *grid, QStringList &faults)
{
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    for (int r : shownRows(grid))
        for (int c = 0; c < grid->cols(); ++c) {
            const QString shown = grid->shownText(r, c);
            if (shown.isEmpty() || grid->columnWidth(c) == 0 || grid->mergedRange(r, c).width() > 1)
                continue;
            QFont font = grid->font();
            font.setBold(grid->cellFontBold(r, c));
            int widest = 0;
            for (const QString &line : shown.split(QChar(QChar::LineSeparator))) {
                QTextLayout layout(line, font);
                layout.beginLayout();
                const QTextLine l = layout.createLine();
                layout.endLayout();
                widest = std::max(widest, int(std::ceil(l.naturalTextWidth())));
            }
            if (widest > grid->columnWidth(c) - margins)
                faults << QStringLiteral("%1 row %2 column %3: \"%4\" needs %5 px and has %6")
                              .arg(nameOf(grid)).arg(r).arg(c).arg(shown).arg(widest + margins).arg(grid->columnWidth(c));
        }
}

void checkGrid(const QmGrid *grid, QStringList &faults)
{
    checkBreaks(grid, faults);
    checkCutCells(grid, faults);
    for (int c = 0; c < grid->cols(); ++c) {
        const int width = grid->columnWidth(c);
        const int needed = neededWidth(grid, c);
        if (width > 0 && needed > width)
            faults << QStringLiteral("%1 column %2 (\"%3\"): %4 px for %5 px of text")
                          .arg(nameOf(grid))
                          .arg(c)
                          .arg(grid->textMatrix(0, c))
                          .arg(width)
                          .arg(needed);
    }
}

// A text drawn past the room it belongs to is cut by that room's edge with nothing to show it: a
// heading or a cell too narrow for its text must show it shortened, ending in "…".
void checkDrawnInside(QWidget *surface, const std::function<QRect(const QPoint &)> &roomAt, const QString &what,
                      QStringList &faults)
{
    for (const TestSupport::DrawnText &t : TestSupport::drawnTexts(surface)) {
        const QRect room = roomAt(t.box.center().toPoint());
        // a pixel's half either side is the text's rounding, not a cut
        if (room.isValid() && (t.box.left() < room.left() - 0.5 || t.box.right() > room.right() + 1.5))
            faults << QStringLiteral("%1 \"%2\": drawn %3 px wide in %4 px, cut without \"…\"")
                          .arg(what, t.text)
                          .arg(std::ceil(t.box.width()))
                          .arg(room.width());
    }
}

// The room a heading's text is drawn in: its section less the style's margins.
QRect headingRoom(const QHeaderView *header, int section)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->viewport()->height());
    return header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
}

// The headings and cells of a list or tree: each drawn whole in its room, or shortened.
void checkItemTexts(QAbstractItemView *view, QStringList &faults)
{
    checkDrawnInside(view->viewport(), [view](const QPoint &at) { return view->visualRect(view->indexAt(at)); },
                     nameOf(view) + QStringLiteral(" cell"), faults);
    for (QHeaderView *header : view->findChildren<QHeaderView *>(Qt::FindDirectChildrenOnly))
        if (shown(header) && header->orientation() == Qt::Horizontal)
            checkDrawnInside(header->viewport(), [header](const QPoint &at) {
                    const int section = header->logicalIndexAt(at);
                    return section < 0 ? QRect() : headingRoom(header, section);
                },
                nameOf(view) + QStringLiteral(" heading"), faults);
}

// A frame's caption is drawn in the room the style gives it: that room must hold the caption's line,
// whose height follows the tallest face its glyphs come from (a Japanese caption's fallback face).
void checkCaption(const QGroupBox *frame, QStringList &faults)
{
    if (frame->title().isEmpty() || frame->isCheckable() || frame->isFlat())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect room = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    QTextLayout layout(frame->title(), QmFrameStyle::captionFont(frame));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int needed = int(std::ceil(line.height()));
    if (room.top() < 0 || room.height() < needed)
        faults << QStringLiteral("%1: caption %2 px high for %3 px of text").arg(nameOf(frame)).arg(room.height()).arg(needed);
}

// The shown entry of a list box must fit its field.
void checkComboBox(const QComboBox *box, QStringList &faults)
{
    if (box->currentText().isEmpty() || box->isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.currentText = box->currentText();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
    if (needed > field.width())
        faults << QStringLiteral("%1 \"%2\": %3 px of text cut").arg(nameOf(box), box->currentText()).arg(needed - field.width());
}

// The part of the control inside all its frames, in window coordinates.
QRect visiblePart(const QWidget *w)
{
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        r &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    return r & w->window()->rect();
}

void checkClickable(const QAbstractButton *b, QStringList &faults)
{
    const QRect part = visiblePart(b);
    const QWidget *hit = part.isEmpty() ? nullptr : b->window()->childAt(part.center());
    if (!hit || (hit != b && !b->isAncestorOf(hit)))
        faults << QStringLiteral("%1: no place to click (%2)").arg(nameOf(b), hit ? nameOf(hit) : QStringLiteral("outside"));
}

void check(QWidget *w, QStringList &faults)
{
    if (const int lack = TextFit::shortfall(w); lack > 0)
        faults << QStringLiteral("%1: %2 px of text cut").arg(nameOf(w)).arg(lack);
    // below 7 pt a sheet's kanji blur and its digits are hard to tell apart
    if (qobject_cast<const QAbstractItemView *>(w) && w->font().pointSizeF() < 7)
        faults << QStringLiteral("%1: texts in %2 pt").arg(nameOf(w)).arg(w->font().pointSizeF());
    if (const auto *grid = qobject_cast<const QmGrid *>(w))
        checkGrid(grid, faults);
    if (auto *view = qobject_cast<QAbstractItemView *>(w))
        checkItemTexts(view, faults);
    if (const auto *frame = qobject_cast<const QGroupBox *>(w))
        checkCaption(frame, faults);
    if (const auto *box = qobject_cast<const QComboBox *>(w))
        checkComboBox(box, faults);
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isEnabled())
        checkClickable(b, faults);
    if (ownsItsInsides(w))
        return;
    QList<QWidget *> children;
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && shown(c))
            children << c;
    for (qsizetype i = 0; i < children.size(); ++i)
        for (qsizetype j = i + 1; j < children.size(); ++j)
            if (children[i]->geometry().intersects(children[j]->geometry()))
                faults << QStringLiteral("%1 and %2 overlap in %3")
                              .arg(nameOf(children[i]), nameOf(children[j]), nameOf(w));
    // buttons that start in one row end in one row
    for (qsizetype i = 0; i < children.size(); ++i)
        for (qsizetype j = i + 1; j < children.size(); ++j)
            if (qobject_cast<QPushButton *>(children[i]) && qobject_cast<QPushButton *>(children[j])
                && children[i]->y() == children[j]->y() && children[i]->height() != children[j]->height())
                faults << QStringLiteral("%1 and %2 stand in one row, %3 and %4 px high")
                              .arg(nameOf(children[i]), nameOf(children[j]))
                              .arg(children[i]->height())
                              .arg(children[j]->height());
    for (QWidget *c : children) {
        const QRect inside = c->geometry() & w->rect();
        if (inside != c->geometry())
            faults << QStringLiteral("%1: %2 x %3 px of %4 x %5 cut off by the edge of %6")
                          .arg(nameOf(c))
                          .arg(c->width() - inside.width())
                          .arg(c->height() - inside.height())
                          .arg(c->width())
                          .arg(c->height())
                          .arg(nameOf(w));
        check(c, faults);
    }
}
}  // namespace

namespace TestSupport {

QStringList layoutFaults(QWidget *root)
{
    QStringList faults;
    check(root, faults);
    return faults;
}

QString columnsEdgeFault(const QmGrid *grid)
{
    // what the grid's layout has settled: its room, its scroll bars and its columns
    const auto layout = [grid] {
        QList<int> state{grid->viewport()->width(), grid->viewport()->height(),
                         grid->verticalScrollBar()->isVisible(), grid->horizontalScrollBar()->isVisible()};
        for (int c = 0; c < grid->cols(); ++c)
            state << grid->columnWidth(c);
        return state;
    };
    // a step of the layout may only post the next one: the loop runs until three passes change nothing
    int unchanged = 0;
    for (int pass = 0; pass < 100 && unchanged < 3; ++pass) {
        const QList<int> before = layout();
        QCoreApplication::processEvents();
        unchanged = layout() == before ? unchanged + 1 : 0;
    }
    if (unchanged < 3)
        return QStringLiteral("%1: the layout changes on and on").arg(nameOf(grid));
    int end = 0;
    int needed = 0;
    for (int c = 0; c < grid->cols(); ++c)
        if (grid->columnWidth(c) > 0) {
            end += grid->columnWidth(c);
            needed += neededWidth(grid, c);
        }
    const int room = grid->viewport()->width();
    if (end >= room - 2 && end <= std::max(room, needed))
        return {};
    return QStringLiteral("%1: the columns end at %2 px of a viewport %3 px wide (their texts need %4 px)")
        .arg(nameOf(grid))
        .arg(end)
        .arg(room)
        .arg(needed);
}

QString screenshotFolder()
{
    const QString path = buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName() + QStringLiteral("/windows");
    QDir().mkpath(path);
    return path;
}

bool saveScreenshot(QWidget *window, const QString &name)
{
    return window->grab().save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace TestSupport
