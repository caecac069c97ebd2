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
}  // namespace

namespace ListColumns {

void set(QTreeWidget *list, const QList<Column> &columns)
{
    QStringList headings;
    QVariantList shares;
    for (const Column &c : columns) {
        headings << c.heading;
        shares << c.share;
    }
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(headings);
    if (!list->property(kShares).isValid())
        new FitOnResize(list);
    list->setProperty(kShares, shares);
    fit(list);
}

void fit(QTreeWidget *list)
{
    const QVariantList shares = list->property(kShares).toList();
    const int n = std::min(int(shares.size()), list->columnCount());
    if (n == 0)
        return;
    std::vector<int> width(static_cast<size_t>(n)), need(static_cast<size_t>(n));
    int total = 0;
    int slack = 0;
    for (int c = 0; c < n; ++c) {
        const int share = int(list->width() * shares.at(c).toDouble());
        need[size_t(c)] = std::max(list->header()->sectionSizeHint(c), static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c));
        width[size_t(c)] = std::max(share, need[size_t(c)]);
        total += width[size_t(c)];
        slack += width[size_t(c)] - need[size_t(c)];
    }
    // What the widened columns take beyond the list's room comes from the others' spare room. The
    // room follows from the list's own size: inside a resize its view has not followed yet.
    const int room = list->maximumViewportSize().width()
                     - (rowsOverflow(list) ? list->verticalScrollBar()->sizeHint().width() : 0);
    const int excess = total - room;
    if (excess > 0 && slack > 0) {
        const double part = double(std::min(excess, slack)) / double(slack);
        for (int c = 0; c < n; ++c)
            width[size_t(c)] -= int(std::ceil((width[size_t(c)] - need[size_t(c)]) * part));
    }
    for (int c = 0; c < n; ++c)
        list->setColumnWidth(c, width[size_t(c)]);
}

}  // namespace ListColumns
