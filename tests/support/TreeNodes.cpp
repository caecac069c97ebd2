/*
 * Searches a tree by recursion, testing a node before its children and stopping at the first
 * match.
 */
#include "support/TreeNodes.h"

#include <QTreeWidgetItem>

namespace TestSupport {
QTreeWidgetItem *FindNode(QTreeWidgetItem *node, const std::function<bool(QTreeWidgetItem *)> &wanted)
{
    // The start node must not be null.
    if (wanted(node))
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem *found = FindNode(node->child(i), wanted))
            return found;
    return nullptr;
}
}  // namespace TestSupport
