#include "platform/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>

#include "platform/QmCommandButton.h"
#include "platform/QmFrameStyle.h"
#include "platform/Twips.h"

namespace {
constexpr const char *kOwnFont = "qmFitOwnFont";   // the font the control had before it was shrunk
constexpr const char *kInherits = "qmFitInherits";  // it had none of its own

int textWidth(const QWidget *w, const QString &text)
{
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// How many pixels of height a command button's wrapped caption lacks. A line may take the button's
// padding, not its border.
int commandLinesLack(const QAbstractButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const QRect needed = b->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
    return std::max(0, needed.height() - (b->height() - 2));
}

// How many pixels a button's text lacks in its room; below 0, how many it leaves spare beside a
// check box's or an option's text.
int buttonLack(const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return 0;
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    const bool check = qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b);
    if (check) {
        const QRect room = b->style()->subElementRect(
            qobject_cast<const QCheckBox *>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
            &option, b);
        return textWidth(b, b->text()) + 2 - room.width();
    }
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    if (qobject_cast<const QmCommandButton *>(b)) {
        // Wrapped onto further lines: every word must fit the width, the lines the height.
        const QRect needed =
            b->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        if (commandLinesLack(b) > 0)
            return std::max(1, needed.width() - room.width());
        return std::max(0, needed.width() - room.width());
    }
    return std::max(0, textWidth(b, b->text()) - room.width());
}

int labelShortfall(const QLabel *l)
{
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
        return 0;
    // A wrapped text lacks lines: the height its lines need at the label's width.
    if (l->wordWrap())
        return std::max(0, l->heightForWidth(l->width()) - l->height());
    return std::max(0, l->sizeHint().width() - l->width());
}

int captionShortfall(const QGroupBox *g)
{
    if (g->title().isEmpty())
        return 0;
    // The caption starts one design indent in and must end before the frame's right border.
    const int room = g->width() - 2 * Twips::toPixelsX(120);
    const int needed = QFontMetrics(QmFrameStyle::captionFont(g)).size(Qt::TextShowMnemonic, g->title()).width();
    return std::max(0, needed - room);
}

// Where the control must end so that it covers no shown neighbour and stays inside its frame: a
// neighbour more to the right than below bounds its width, one more below its height. Neighbours
// further right on the control's row bound how far it may grow, those further down its column how
// far it may grow down.
struct Bounds {
    int right;
    int bottom;
};

Bounds freeBounds(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    const QRect g = w->geometry();
    if (!parent || w->isWindow())
        return {g.right(), g.bottom()};
    Bounds b{parent->contentsRect().right() - 1, std::max(g.bottom(), parent->contentsRect().bottom() - 1)};
    for (const QObject *o : parent->children()) {
        const auto *s = qobject_cast<const QWidget *>(o);
        if (!s || s == w || s->isWindow() || !s->isVisibleTo(parent))
            continue;
        const QRect sg = s->geometry();
        const bool sameRow = sg.top() <= g.bottom() && sg.bottom() >= g.top();
        const bool sameColumn = sg.left() <= g.right() && sg.right() >= g.left();
        if (sameRow && sameColumn) {
            if (sg.left() > g.left() && sg.left() - g.left() >= sg.top() - g.top())
                b.right = std::min(b.right, sg.left() - 1);
            else if (sg.top() > g.top())
                b.bottom = std::min(b.bottom, sg.top() - 1);
        } else if (sameRow && sg.left() > g.left()) {
            b.right = std::min(b.right, sg.left() - 1);
        } else if (sameColumn && sg.top() > g.bottom()) {
            b.bottom = std::min(b.bottom, sg.top() - 1);
        }
    }
    return b;
}

// Runs the fit once the window's own handlers have placed its controls.
class FitAfterLayout : public QObject {
public:
    explicit FitAfterLayout(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && !m_pending && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                if (m_window && m_window->isVisible())
                    TextFit::fitAll(m_window);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_pending = false;
};

void restoreOwnFont(QWidget *w)
{
    const QVariant own = w->property(kOwnFont);
    if (!own.isValid())
        return;
    w->setFont(w->property(kInherits).toBool() ? QFont() : own.value<QFont>());
    w->setProperty(kOwnFont, QVariant());
    w->setProperty(kInherits, QVariant());
}

void shrinkFont(QWidget *w)
{
    QFont f = w->font();
    if (f.pointSizeF() <= 0)
        return;
    w->setProperty(kOwnFont, f);
    w->setProperty(kInherits, !w->testAttribute(Qt::WA_SetFont));
    while (TextFit::shortfall(w) > 0 && f.pointSizeF() > TextFit::SmallestPoints) {
        f.setPointSizeF(std::max(TextFit::SmallestPoints, f.pointSizeF() - 0.5));
        w->setFont(f);
    }
}

void fit(QWidget *w)
{
    restoreOwnFont(w);
    // First the design box is cut back where it runs into a neighbour or out of its frame.
    const Bounds bounds = freeBounds(w);
    const QRect g = w->geometry();
    const int room = std::max(1, bounds.right - g.left() + 1);
    int height = g.height();
    if (bounds.bottom < g.bottom() && bounds.bottom - g.top() + 1 >= w->fontMetrics().height())
        height = bounds.bottom - g.top() + 1;
    if (g.width() > room || height != g.height())
        w->resize(std::min(g.width(), room), height);
    int lack = TextFit::shortfall(w);
    if (lack <= 0)
        return;
    // A wrapped label or command caption first takes the free room below it for its lines (a
    // Japanese line is taller than the Latin one the design was drawn for).
    const auto *l = qobject_cast<QLabel *>(w);
    const auto *command = qobject_cast<QmCommandButton *>(w);
    if ((l && l->wordWrap()) || command) {
        const int lines = command ? commandLinesLack(command) : lack;
        w->resize(w->width(), std::max(w->height(), std::min(bounds.bottom - g.top() + 1, w->height() + lines)));
        lack = TextFit::shortfall(w);
        if (lack <= 0)
            return;
    }
    // A wrapped caption that lacks lines gains nothing from a few more pixels of width.
    if (!qobject_cast<QmCommandButton *>(w)) {
        w->resize(std::max(w->width(), std::min(room, w->width() + lack)), w->height());
        lack = TextFit::shortfall(w);
    }
    if (lack > 0)
        shrinkFont(w);
}
}  // namespace

namespace TextFit {

int shortfall(const QWidget *control)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(control))
        return std::max(0, buttonLack(b));
    if (const auto *l = qobject_cast<const QLabel *>(control))
        return labelShortfall(l);
    if (const auto *g = qobject_cast<const QGroupBox *>(control))
        return captionShortfall(g);
    return 0;
}

void widen(QWidget *control)
{
    restoreOwnFont(control);
    if (!qobject_cast<QGroupBox *>(control) && !qobject_cast<QmCommandButton *>(control))
        control->resize(control->width() + shortfall(control), control->height());
}

double placeRows(const QList<QWidget *> &controls, const QList<double> &lefts, double bottom, double rowStart,
                 double rowEnd)
{
    constexpr double kGap = 120;
    const qsizetype n = std::min(controls.size(), lefts.size());
    QList<double> width(n);
    QList<qsizetype> shown;
    double pitch = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QWidget *c = controls[i];
        restoreOwnFont(c);
        const auto *b = qobject_cast<const QAbstractButton *>(c);
        width[i] = Twips::fromPixelsX(c->width() + (b ? buttonLack(b) : shortfall(c)));
        pitch = std::max(pitch, Twips::height(c));
        if (!c->isHidden())
            shown << i;
    }
    // As few rows as let the shown controls stand in columns, in their order row by row; a column
    // is as wide as its widest control and starts at the design left of its first one.
    const qsizetype m = shown.size();
    qsizetype columns = 0;
    QList<double> columnLeft, columnWidth;
    for (qsizetype rows = 1; rows <= std::max<qsizetype>(m, 1); ++rows) {
        columns = (m + rows - 1) / rows;
        columnWidth = QList<double>(columns, 0);
        for (qsizetype k = 0; k < m; ++k)
            columnWidth[k % columns] = std::max(columnWidth[k % columns], width[shown[k]]);
        columnLeft.resize(columns);
        double end = rowStart - kGap;
        for (qsizetype j = 0; j < columns; ++j) {
            columnLeft[j] = std::max(lefts[shown[j]], end + kGap);
            end = columnLeft[j] + columnWidth[j];
        }
        // past the row's end: closed up from there back
        double limit = rowEnd;
        for (qsizetype j = columns - 1; j >= 0 && end > rowEnd; --j) {
            columnLeft[j] = std::min(columnLeft[j], limit - columnWidth[j]);
            limit = columnLeft[j] - kGap;
        }
        if (columns == 0 || columnLeft[0] >= rowStart)
            break;
    }
    // One column still wider than the row: it takes the row.
    if (columns == 1 && m > 0 && columnLeft[0] < rowStart) {
        columnLeft[0] = rowStart;
        for (qsizetype i : shown)
            width[i] = std::min(width[i], rowEnd - rowStart);
    }
    const qsizetype rows = columns == 0 ? 1 : (m + columns - 1) / columns;
    const double top = bottom - rows * pitch;
    for (qsizetype i = 0; i < n; ++i)
        if (controls[i]->isHidden())
            Twips::setGeometry(controls[i], lefts[i], top, width[i], Twips::height(controls[i]));
    for (qsizetype k = 0; k < m; ++k) {
        QWidget *c = controls[shown[k]];
        Twips::setGeometry(c, columnLeft[k % columns], top + double(k / columns) * pitch, width[shown[k]], Twips::height(c));
    }
    return top;
}

void keepFitted(QWidget *window)
{
    new FitAfterLayout(window);
}

void fitAll(QWidget *root)
{
    if (!root->isVisibleTo(root->window()) && root != root->window())
        return;
    // A frame's caption is left alone: a smaller font for it would be inherited by all it holds.
    if (qobject_cast<QAbstractButton *>(root) || qobject_cast<QLabel *>(root))
        fit(root);
    for (QObject *o : root->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !w->isHidden())
            fitAll(w);
    }
}

}  // namespace TextFit
