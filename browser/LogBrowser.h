#pragma once
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "browser/BrowseDatasType.h"
#include "browser/LogHeadQuery.h"
#include "browser/LogTreeRow.h"
#include "platform/ListColumns.h"

class DiscardedNodes;
class QAction;
class QMenu;
class QTreeWidgetItem;
class clsInstrument;
class frmMain;

// The log browse page of the main window: the tree of what Log_head holds (one root per model, the
// chosen group levels, month folders, kind folders), the list of one node's folders or stored logs,
// the page's mouse events, grouping boxes and buttons, and the browse selection. Every tree node and
// list row carries a browse key (text, blank, kind letter; core/BrowseKey.h): its data in column 0
// under KeyRole; a log row's model name under TagRole; the key of its picture under ImageRole.
class LogBrowser : public QObject {
    Q_OBJECT
public:
    static constexpr int KeyRole = 0x0100;      // Qt::UserRole
    static constexpr int TagRole = 0x0100 + 1;
    static constexpr int ImageRole = 0x0100 + 2;

    explicit LogBrowser(frmMain *window);
    ~LogBrowser() override;

    frmMain *window() const { return w; }
    BrowseDatasType &BrowseSelection() { return m_selection; }

    // --- tree ---
    // gModelNames anew: the stored models in order, or the link's model when none is stored.
    void LoadModelNames();
    // Rebuilds the tree when NewDataFlag is set (and clears it), then repaints it. False with the
    // reason when the database fails; the nodes made so far stay and the flag stays set.
    bool BuildLogTree(QString *error = nullptr);
    void RefreshBrowsePage();
    // The tree node of a key, made when it was not yet; nullptr when there is none.
    QTreeWidgetItem *NodeOfKey(const QString &key);
    // The tree's nodes are made a level at a time, when their parent is opened or clicked or their
    // key is asked for: this makes the rest, for a walk over the whole tree.
    void MakeEveryNode();
    // The condition of a tree node and of the nodes above it up to its model root (which adds
    // nothing). False when the key names no node.
    bool NodeWhereText(const QString &key, LogCondition &condition);
    // The model of a tree node: its root's text; "" for a root itself.
    QString NodeModelName(const QTreeWidgetItem *node) const;

    // --- list ---
    // Fills the list for the tree node of key: its children as folder rows, or a kind folder's
    // stored logs. False with the reason when the database cannot be opened or the key names no node.
    bool FillLogList(const QString &key, const QString &model, QString *error = nullptr);
    // The key of the node whose folders or logs the list shows; empty before the first fill.
    QString ListKey() const { return m_listKey; }
    // Takes the row of a deleted log out of the list. No row is then chosen: the pane is empty (the
    // folder sheet when the list is), the selection names no log and the commands that need one are
    // off until a row is chosen.
    void RemoveDeletedRow(QTreeWidgetItem *row);
    // After a deletion of many logs: the node chosen and shown as a click on it shows it, the pane on
    // its list's first row; without a node an empty list beside the folder sheet. Nothing on the page
    // then names or opens a log that is gone.
    void ShowNode(QTreeWidgetItem *node);
    // Key and model name (tag) of a list row.
    static QString RowKey(const QTreeWidgetItem *row);
    static QString RowTag(const QTreeWidgetItem *row);

    // --- page events ---
    void tvwLog_MouseDown(Qt::MouseButton button, const QPoint &pos);
    void tvwLog_NodeClick(QTreeWidgetItem *node);
    void lvwLog_MouseDown(Qt::MouseButton button, const QPoint &pos);
    void lvwLog_ItemClick(QTreeWidgetItem *row);
    void lvwLog_DblClick();
    void lvwLog_ColumnClick();
    void chkLog_Click(int Index);
    void cmdDetail_Click();
    void cmdLogInst_Click();

    QString LastClickedKey;  // the key last pressed with another button than the right one
    QMenu *mnuDeletes = nullptr;
    QAction *mnuDelete = nullptr;  // its "Tag" property holds the right-clicked key
    // The instrument of the chosen log, as the Instrument button shows it; made on first use.
    clsInstrument &LogInstrument();
    // The list's row shown as a drop target whatever the selection is; nullptr for none.
    QTreeWidgetItem *DropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(QTreeWidgetItem *row);

    // Set by the detail pane: shows the row or node of key (with its model) and names it in the
    // selection. Set by the deletion: runs the delete command for the key in mnuDelete's Tag. Set by
    // the data viewer: opens the selection, false when it could not (the page then stays hidden). An
    // unset hook does nothing.
    std::function<void(const QString &key, const QString &model)> ShowLogPreview;
    std::function<void()> mnuDelete_Click;
    std::function<bool()> OpenDataView;

protected:
    // Tells the tree's and the list's moves by the keyboard from those of the mouse and of the fills.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    // Makes the nodes right below a node from the stored rows kept for it, if not made yet.
    void makeChildNodes(QTreeWidgetItem *node);
    // The node of key below node, making the nodes on the way; base is the key's base.
    QTreeWidgetItem *nodeBelow(QTreeWidgetItem *node, const QString &key, const QString &base);
    // An empty list with these columns; its old rows are freed while the program waits.
    void setColumns(const QList<ListColumns::Column> &columns);
    void setFolderColumns();
    void fillFolderRows(QTreeWidgetItem *node);
    void fillLogRows(const QString &key, const QString &model);
    void showEmptyFolder();
    void popUpDeleteMenu(const QString &key);
    void setMenuEnabled(bool on);
    // A node apart from the tree, under its own key in the index.
    QTreeWidgetItem *newNode(QString base, QChar letter, const QString &text, const QString &image,
                             const QString &selectedImage);
    // Reports a failure passed out of a handler; the page goes on.
    void reportFailure(const QString &error);

    frmMain *w;
    BrowseDatasType m_selection;
    QHash<QString, QTreeWidgetItem *> m_nodes;  // the nodes made, by key
    // The stored rows below each node whose children are not made yet: a fleet's tree holds tens of
    // thousands of nodes, most below folders nobody opens.
    QHash<QTreeWidgetItem *, LogTreeRows> m_unmade;
    // The rows each model's tree was last made from, with the database's data mark of then.
    struct TreeRows {
        QString mark;
        QList<LogTreeRow> rows;
    };
    QHash<QString, TreeRows> m_treeRows;
    // The stored models as last read, with the data mark of then.
    struct StoredModels {
        QString mark;
        QStringList names;
    };
    StoredModels m_storedModels;
    DiscardedNodes *m_discarded;
    QTreeWidgetItem *m_dropHighlight = nullptr;
    QString m_listKey;
    bool m_listSorted = false;
    Qt::SortOrder m_listOrder = Qt::AscendingOrder;
    // The tree or the list while it handles a key: the fill that a key on the tree starts moves
    // the list's choice too, which is no key of the list's.
    QObject *m_keyTarget = nullptr;
    std::unique_ptr<clsInstrument> m_logInstrument;
};

// Creates the browse page's browser and sets the window's hooks for it; returns it so that the
// detail pane, the deletion and the data viewer can set theirs.
LogBrowser *AttachLogBrowser(frmMain *window);
