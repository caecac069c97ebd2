#include "browser/LogDeletion.h"

#include <QAction>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "browser/BrowseKinds.h"
#include "browser/DeleteStoredLogs.h"
#include "browser/LogBrowser.h"
#include "browser/frmPassword.h"
#include "core/BrowseKey.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

namespace {
const QString kFirstRoot = QStringLiteral("0 #");

// Position of a node among all nodes of the tree in the order they were added (from 1); 0 for none.
int NodePosition(QTreeWidget *tree, const QTreeWidgetItem *node)
{
    int position = 1;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++position)
        if (*it == node)
            return position;
    return 0;
}

QTreeWidgetItem *NodeAt(QTreeWidget *tree, int position)
{
    QTreeWidgetItemIterator it(tree);
    for (int p = 1; *it && p < position; ++p)
        ++it;
    return position > 0 ? *it : nullptr;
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
    if (!row || !numbered || !confirm(5327, 5328, {row->text(0)}))
        return;
    QStringList filesLeft;
    QString error;
    if (!DeleteStoredLog(db, LogBrowser::RowTag(row), KindOfItemLetter(KeyKind(key))->types, seqNo, filesLeft,
                         &error)) {
        showFailure(error);
        return;
    }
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
    b->MakeEveryNode();  // positions count every node of the tree
    const int parentPosition = NodePosition(tree, node->parent());
    QStringList filesLeft;
    QString error;
    if (!DeleteLogsWhere(db, model, condition, filesLeft, &error)) {
        showFailure(error);
        return;
    }
    // The tree anew, and the node that held the folder, found again by its position; the first
    // model's when that position is gone.
    b->window()->NewDataFlag = true;
    if (!b->BuildLogTree(&error)) {
        showFailure(error);
        b->ShowNode(nullptr);
    } else {
        b->MakeEveryNode();
        QTreeWidgetItem *parent = NodeAt(tree, parentPosition);
        b->ShowNode(parent ? parent : b->NodeOfKey(kFirstRoot));
    }
    showFilesLeft(filesLeft);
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
