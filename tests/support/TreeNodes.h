#pragma once
#include <functional>

class QTreeWidgetItem;

namespace TestSupport {
// The first node at or below node, depth first, that wanted accepts; nullptr when none.
QTreeWidgetItem *FindNode(QTreeWidgetItem *node, const std::function<bool(QTreeWidgetItem *)> &wanted);
}  // namespace TestSupport
