#include "browser/LogDeletion.h"

#include <QAction>
#include <QTreeWidget>

#include "browser/BrowseKinds.h"
#include "browser/DeleteStoredLogs.h"
#include "browser/LogBrowser.h"
#include "browser/frmPassword.h"
#include "core/BrowseKey.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/ItemText.h"

namespace {
const QString kFirstRoot = QStringLiteral("0 #");

// A node on the way from a root down to the node that held a deleted folder, by its text (unique
// among its siblings), and the text of the sibling after it (null for none).
struct WayNode {
    QString text;
    QString nextText;
};

QList<WayNode> WayTo(QTreeWidget *tree, QTreeWidgetItem *node)
{
    QList<WayNode> way;
    for (; node; node = node->parent()) {
        QTreeWidgetItem *parent = node->parent();
        const int at = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
        const int siblings = parent ? parent->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem *next = at + 1 < siblings ? (parent ? parent->child(at + 1) : tree->topLevelItem(at + 1)) : nullptr;
        way.prepend(WayNode{ItemText(node, 0), next ? ItemText(next, 0) : QString()});
    }
    return way;
}

// The nodes below one are made when it is opened: opened and closed again, unless it is open.
void MakeChildren(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (node->childCount() > 0 || node->isExpanded())
        return;
    tree->expandItem(node);
    tree->collapseItem(node);
}

// The child of parent (a root for none) with that text; nullptr when there is none.
QTreeWidgetItem *ChildNamed(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text)
{
    if (parent)
        MakeChildren(tree, parent);
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *child = parent ? parent->child(i) : tree->topLevelItem(i);
        if (ItemText(child, 0) == text)
            return child;
    }
    return nullptr;
}

// The node after this one in the order a whole tree lists its nodes (each node before those below it).
QTreeWidgetItem *NodeAfter(QTreeWidget *tree, QTreeWidgetItem *node)
{
    MakeChildren(tree, node);
    if (node->childCount() > 0)
        return node->child(0);
    for (; node; node = node->parent()) {
        QTreeWidgetItem *parent = node->parent();
        const int at = (parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node)) + 1;
        if (at < (parent ? parent->childCount() : tree->topLevelItemCount()))
            return parent ? parent->child(at) : tree->topLevelItem(at);
    }
    return nullptr;
}

// The nodes of the way that the tree built anew still holds, from the root down.
QList<QTreeWidgetItem *> NodesKept(QTreeWidget *tree, const QList<WayNode> &way)
{
    QList<QTreeWidgetItem *> kept;
    while (kept.size() < way.size()) {
        QTreeWidgetItem *node = ChildNamed(tree, kept.isEmpty() ? nullptr : kept.last(), way.at(kept.size()).text);
        if (!node)
            break;
        kept << node;
    }
    return kept;
}

// The node of the tree built anew at the place the way's last node had among all nodes of the whole
// tree before. A deletion takes away only the folder and the nodes above it left without logs, and
// none of them comes before the way's topmost node that went: the nodes before it keep their places,
// and its own place and those after go to the nodes that followed the nodes that went. So the place
// is found without making every node of a fleet's tree; nullptr when the tree is shorter now.
QTreeWidgetItem *NodeAtPlaceOf(QTreeWidget *tree, const QList<WayNode> &way)
{
    const QList<QTreeWidgetItem *> kept = NodesKept(tree, way);
    if (kept.size() == way.size())
        return kept.last();
    // the first node that went and those after it on the way: their places are the following nodes'
    QTreeWidgetItem *node = nullptr;
    for (qsizetype depth = kept.size(); depth >= 0 && !node; --depth)
        if (!way.at(depth).nextText.isNull())
            node = ChildNamed(tree, depth > 0 ? kept.at(depth - 1) : nullptr, way.at(depth).nextText);
    for (qsizetype steps = way.size() - 1 - kept.size(); node && steps > 0; --steps)
        node = NodeAfter(tree, node);
    return node;
}

// The node at the end of the way in the tree built anew; when it went, the node at the place of the
// node above it.
QTreeWidgetItem *NodeOrPlaceOf(QTreeWidget *tree, const QList<WayNode> &way)
{
    if (way.isEmpty())
        return nullptr;
    if (const QList<QTreeWidgetItem *> kept = NodesKept(tree, way); kept.size() == way.size())
        return kept.last();
    return way.size() > 1 ? NodeAtPlaceOf(tree, way.first(way.size() - 1)) : nullptr;
}

QTreeWidgetItem *ListRow(QTreeWidget *list, const QString &key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (LogBrowser::RowKey(list->topLevelItem(i)) == key)
            return list->topLevelItem(i);
    return nullptr;
}
}  // namespace

LogDeletion::LogDeletion(LogBrowser *browser) : QObject(browser), b(browser) {}

void LogDeletion::mnuDelete_Click()
{
    if (!AskAccessPassword(b->window()))
        return;
    const QString key = b->mnuDelete->property("Tag").toString();
    const QString letter = KeyKind(key);
    const bool model = letter == QString(kModelRootLetter);
    const bool folder = !model && (IsGroupLetter(letter) || KindOfFolderLetter(letter));
    if (!model && !folder && !KindOfItemLetter(letter))
        return;
    m_title = model ? 5318 : folder ? 5340 : 5328;
    QSqlDatabase db;
    QString error;
    if (!OpenLogDatabase(gDatabasePath, db, &error))
        showFailure(error);
    else if (model)
        deleteModel(db, key);
    else if (folder)
        deleteFolder(db, key);
    else
        deleteLogRow(db, key);
}

void LogDeletion::deleteLogRow(QSqlDatabase db, const QString &key)
{
    QTreeWidget *list = b->window()->lvwLog;
    QTreeWidgetItem *row = ListRow(list, key);
    bool numbered = false;
    const qint32 seqNo = KeyNumber(key, &numbered);
    if (!row || !numbered)
        return;
    const QString model = LogBrowser::RowTag(row);
    const qint32 types = KindOfItemLetter(KeyKind(key))->types;
    // A snapshot row stands for its power-on period: when that reaches into another month (or
    // user or station), the confirmation names the whole period and the tree is built anew.
    PeriodReach reach;
    QString error;
    if (!SnapshotPeriodReach(db, model, types, seqNo, reach, &error)) {
        showFailure(error);
        return;
    }
    const GeneralDateFormat general;
    if (reach.spread ? !confirm(30770, 5328,
                                {row->text(0), general.general(reach.period.powerOn),
                                 general.general(reach.period.powerOff)})
                     : !confirm(5327, 5328, {row->text(0)}))
        return;
    QTreeWidget *tree = b->window()->tvwLog;
    const QList<WayNode> way = WayTo(tree, b->NodeOfKey(b->ListKey()));
    QStringList filesLeft;
    if (!DeleteStoredLog(db, model, types, seqNo, filesLeft, &error)) {
        showFailure(error);
        return;
    }
    if (reach.spread)
        showTreeAnew([tree, way] { return NodeOrPlaceOf(tree, way); });
    else
        b->RemoveDeletedRow(row);
    showFilesLeft(filesLeft);
}

void LogDeletion::deleteFolder(QSqlDatabase db, const QString &key)
{
    QTreeWidget *tree = b->window()->tvwLog;
    const QTreeWidgetItem *node = b->NodeOfKey(key);
    if (!node || !confirm(5339, 5340))
        return;
    LogCondition condition;
    b->NodeWhereText(key, condition);
    const QString model = b->NodeModelName(node);
    // the node that held the folder, found again by its place among all nodes
    const QList<WayNode> way = WayTo(tree, node->parent());
    QStringList filesLeft;
    QString error;
    if (!DeleteLogsWhere(db, model, condition, filesLeft, &error)) {
        showFailure(error);
        return;
    }
    showTreeAnew([tree, way] { return NodeAtPlaceOf(tree, way); });
    showFilesLeft(filesLeft);
}

void LogDeletion::showTreeAnew(const std::function<QTreeWidgetItem *()> &find)
{
    b->window()->NewDataFlag = true;
    QString error;
    if (!b->BuildLogTree(&error)) {
        showFailure(error);
        b->ShowNode(nullptr);
        return;
    }
    QTreeWidgetItem *node = find();
    b->ShowNode(node ? node : b->NodeOfKey(kFirstRoot));
}

void LogDeletion::deleteModel(QSqlDatabase db, const QString &key)
{
    const QTreeWidgetItem *root = b->NodeOfKey(key);
    if (!root || !confirm(5317, 5318))
        return;
    const QString model = root->text(0);
    bool otherModel = false;
    QString error;
    if (!OtherModelStored(db, model, otherModel, &error)) {
        showFailure(error);
        return;
    }
    if (otherModel) {
        DeleteLogData(db, model);
        return;
    }
    // The only model: every log table is emptied and the data folder made anew.
    QStringList filesLeft;
    if (!DeleteEveryLog(db, filesLeft, &error)) {
        showFailure(error);
        return;
    }
    showFirstModel();
    showFilesLeft(filesLeft);
}

void LogDeletion::DeleteLogData(QSqlDatabase db, const QString &model)
{
    QStringList filesLeft;
    QString error;
    if (!DeleteModelLogs(db, model, filesLeft, &error)) {
        showFailure(error);
        return;
    }
    showFirstModel();
    showFilesLeft(filesLeft);
}

bool LogDeletion::confirm(int text, int title, const QVariantList &args)
{
    return Dialogs::message(GetResText(text, args), int(Dialogs::YesNo) + int(Dialogs::Question), GetResText(title),
                            b->window())
           == Dialogs::Yes;
}

void LogDeletion::showFirstModel()
{
    b->window()->NewDataFlag = true;
    QString error;
    const bool built = b->BuildLogTree(&error);
    if (!built)
        showFailure(error);
    b->ShowNode(built ? b->NodeOfKey(kFirstRoot) : nullptr);
}

void LogDeletion::showFailure(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Critical), GetResText(m_title), b->window());
}

void LogDeletion::showFilesLeft(const QStringList &filesLeft)
{
    if (!filesLeft.isEmpty())
        showFailure(filesLeft.join(QStringLiteral("\r\n")));
}

void AttachLogDeletion(LogBrowser *browser)
{
    auto *deletion = new LogDeletion(browser);
    browser->mnuDelete_Click = [deletion] { deletion->mnuDelete_Click(); };
}
