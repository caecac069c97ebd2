/*
 * Takes a tree's nodes out at once and deletes them later, in slices of about three milliseconds.
 * A single-shot timer of interval zero starts each slice, so waiting events run between them.
 */
#include "browser/DiscardedNodes.h"

#include <QElapsedTimer>
#include <QTreeWidget>

namespace {
constexpr qint64 kFreeForMs = 3;  // well inside a frame
}  // namespace

DiscardedNodes::DiscardedNodes(QObject *parent) : QObject(parent)
{
    m_idle.setInterval(0);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &DiscardedNodes::freeSome);
}

DiscardedNodes::~DiscardedNodes()
{
    qDeleteAll(m_nodes);
}

void DiscardedNodes::discard(QTreeWidget *tree)
{
    m_nodes += tree->invisibleRootItem()->takeChildren();  // one announcement to the view for them all
    if (!m_nodes.isEmpty())
        m_idle.start();
}

void DiscardedNodes::freeSome()
{
    QElapsedTimer took;
    took.start();
    while (!m_nodes.isEmpty() && took.elapsed() < kFreeForMs) {
        for (int i = 0; i < 256 && !m_nodes.isEmpty(); ++i) {
            QTreeWidgetItem *node = m_nodes.takeLast();
            // Children join the list before their parent is deleted, since deleting an item would
            // free its whole subtree in one go.
            m_nodes += node->takeChildren();
            delete node;
        }
    }
    if (!m_nodes.isEmpty())
        m_idle.start();
}
