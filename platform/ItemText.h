#pragma once
#include <QString>

class QLabel;
class QTreeWidgetItem;

// A tree or list item's text from a stored value of any length (core/ShownText.h): a long one is
// shown cut with its whole in the tool tip, and kept whole for what the program finds by it.
void SetItemText(QTreeWidgetItem *item, int column, const QString &text);
// The whole text that SetItemText gave the column (the shown text of an item set otherwise).
QString ItemText(const QTreeWidgetItem *item, int column);
// A label's text from a stored value of any length: a long one shown cut, whole in the tool tip.
void SetLabelText(QLabel *label, const QString &text);
