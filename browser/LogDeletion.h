#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class LogBrowser;
class QTreeWidgetItem;

// The browse page's "Delete" command: behind the access password and a confirmation it deletes the
// right-clicked element's stored data (one log, the logs below a group node or kind folder, or every
// log of a model), then refreshes the list, or the tree and the list. A failure is reported and
// leaves everything stored as it was.
class LogDeletion : public QObject {
    Q_OBJECT
public:
    explicit LogDeletion(LogBrowser *browser);

    // Deletes for the key in the Tag of the browser's mnuDelete.
    void mnuDelete_Click();
    // Deletes every stored log of the model, then shows the tree anew with the first model's list.
    void DeleteLogData(QSqlDatabase db, const QString &model);

private:
    void deleteLogRow(QSqlDatabase db, const QString &key);
    void deleteFolder(QSqlDatabase db, const QString &key);
    void deleteModel(QSqlDatabase db, const QString &key);
    bool confirm(int text, int title, const QVariantList &args = {});
    // After a deletion that reaches beyond the list: the tree built anew and the node that find
    // picks in it shown, the first model's root when it picks none.
    void showTreeAnew(const std::function<QTreeWidgetItem *()> &find);
    // After a committed deletion: the tree rebuilt, the list of the first model root.
    void showFirstModel();
    void showFailure(const QString &error);
    void showFilesLeft(const QStringList &filesLeft);

    LogBrowser *b;
    int m_title = 0;  // the resource text that titles the running command's messages
};

// Makes the browser's delete command run a LogDeletion.
void AttachLogDeletion(LogBrowser *browser);
