#pragma once
#include <QList>
#include <QString>

class QTreeWidget;

// A list view's columns, each a share of the list's width. A column whose heading or texts need
// more than its share takes it from the columns that have room to spare, so that a name or an ID
// shows whole where the list is wide enough; where it is not, the columns share what there is and
// a text cut shows an ellipsis, never a sideways scroll bar. The columns are fitted again whenever
// the list changes size.
namespace ListColumns {
struct Column {
    QString heading;
    double share;  // of the list's width
    // A date cut is read wrong (an afternoon's time without its "PM", a Japanese time without its
    // minutes): where the list is too narrow for every text, such a column takes what its texts
    // need first, and the others share the rest.
    bool wholeFirst = false;
};
// Gives the list these headings and shares, and fits the columns.
void set(QTreeWidget *list, const QList<Column> &columns);
// Fits the columns to the list's present width and texts; for after a fill.
void fit(QTreeWidget *list);
}  // namespace ListColumns
