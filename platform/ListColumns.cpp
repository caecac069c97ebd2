#include "platform/ListColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr const char *kShares = "qmColumnShares";
constexpr const char *kWholeFirst = "qmColumnsWholeFirst";

// Fits the list's columns again after each change of its size.
class FitOnResize : public QObject {
public:
    explicit FitOnResize(QTreeWidget *list) : QObject(list), m_list(list) { list->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::Resize)
            ListColumns::fit(m_list);
        return false;
    }

private:
    QTreeWidget *m_list;
};
// Whether the rows will need the vertical bar: Qt shows it only after the fill that makes it needed,
// and the columns must leave its room from the start.
bool rowsOverflow(QTreeWidget *list)
{
    if (list->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return false;  // always on: the viewport's room leaves it out already
    const int room = list->maximumViewportSize().height();
    int height = 0;
    for (int r = 0; r < list->topLevelItemCount() && height <= room; ++r)
        height += list->sizeHintForRow(r);
    return height > room;
}
// Too little room for every text whole: the columns to be whole first take what they need, where
// the room holds them; the rest goes out by the columns' shares, a column that needs less than its
// part keeps what it needs and leaves the rest to the others, and the texts of the columns that
// still lack room are cut (with an ellipsis), with no sideways scroll bar.
void shareOut(int room, const std::vector<int> &need, const std::vector<double> &share,
              const std::vector<bool> &wholeFirst, std::vector<int> &width)
{
    const size_t n = need.size();
    std::vector<bool> settled(n, false);
    double left = room;
    int first = 0;
    for (size_t c = 0; c < n; ++c)
        first += wholeFirst[c] ? need[c] : 0;
    if (first < room)
        for (size_t c = 0; c < n; ++c)
            if (wholeFirst[c]) {
                width[c] = need[c];
                left -= need[c];
                settled[c] = true;
            }
    for (bool more = true; more;) {
        more = false;
        double shares = 0;
        for (size_t c = 0; c < n; ++c)
            shares += settled[c] ? 0 : share[c];
        for (size_t c = 0; c < n; ++c)
            if (!settled[c] && need[c] <= left * share[c] / shares) {
                width[c] = need[c];
                left -= need[c];
                settled[c] = more = true;
            }
        if (!more) {
            for (size_t c = 0; c < n; ++c)
                if (!settled[c])
                    width[c] = int(left * share[c] / shares);
        }
    }
}
}  // namespace

namespace ListColumns {

void set(QTreeWidget *list, const QList<Column> &columns)
{
    QStringList headings;
    QVariantList shares;
    QVariantList wholeFirst;
    for (const Column &c : columns) {
        headings << c.heading;
        shares << c.share;
        wholeFirst << c.wholeFirst;
    }
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(headings);
    // a heading is shortened like the texts under it; a header left to itself cuts it at the edge
    list->header()->setTextElideMode(Qt::ElideRight);
    if (!list->property(kShares).isValid())
        new FitOnResize(list);
    list->setProperty(kShares, shares);
    list->setProperty(kWholeFirst, wholeFirst);
    fit(list);
}

void fit(QTreeWidget *list)
{
    const QVariantList shares = list->property(kShares).toList();
    const int n = std::min(int(shares.size()), list->columnCount());
    if (n == 0)
        return;
    std::vector<int> width(static_cast<size_t>(n)), need(static_cast<size_t>(n));
    std::vector<double> share(static_cast<size_t>(n));
    std::vector<bool> wholeFirst(static_cast<size_t>(n));
    const QVariantList firsts = list->property(kWholeFirst).toList();
    int total = 0;
    int needed = 0;
    int slack = 0;
    for (int c = 0; c < n; ++c) {
        share[size_t(c)] = shares.at(c).toDouble();
        wholeFirst[size_t(c)] = firsts.value(c).toBool();
        need[size_t(c)] = std::max(list->header()->sectionSizeHint(c), static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c));
        width[size_t(c)] = std::max(int(list->width() * share[size_t(c)]), need[size_t(c)]);
        total += width[size_t(c)];
        needed += need[size_t(c)];
        slack += width[size_t(c)] - need[size_t(c)];
    }
    // The room follows from the list's own size: inside a resize its view has not followed yet.
    const int room = list->maximumViewportSize().width()
                     - (rowsOverflow(list) ? list->verticalScrollBar()->sizeHint().width() : 0);
    if (needed > room) {
        shareOut(room, need, share, wholeFirst, width);
    } else if (total > room && slack > 0) {
        // What the widened columns take beyond the list's room comes from the others' spare room.
        const double part = double(total - room) / double(slack);
        for (int c = 0; c < n; ++c)
            width[size_t(c)] -= int(std::ceil((width[size_t(c)] - need[size_t(c)]) * part));
    }
    for (int c = 0; c < n; ++c)
        list->setColumnWidth(c, width[size_t(c)]);
}

}  // namespace ListColumns
