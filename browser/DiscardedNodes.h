#pragma once
#include <QList>
#include <QObject>
#include <QTimer>

class QTreeWidget;
class QTreeWidgetItem;

// A fleet's tree has tens of thousands of nodes and its lists thousands of rows, which take longer
// to free than to make: a tree or list that is filled anew hands its old nodes here, and they are
// freed a few at a time whenever the program has nothing else to do, so that the new ones are seen
// at once.
class DiscardedNodes : public QObject {
public:
    explicit DiscardedNodes(QObject *parent);
    ~DiscardedNodes() override;
    // Takes every node (or row) out of the tree (or list), to be freed later.
    void discard(QTreeWidget *tree);

private:
    void freeSome();

    QList<QTreeWidgetItem *> m_nodes;
    QTimer m_idle;
};
