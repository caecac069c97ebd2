/*
 * Opens a stored log through the main window's own controls and handlers. It walks the log tree
 * breadth first, fills the list from folders of the wanted kind until a row matches, selects that
 * row and presses the detail button. A step that fails returns its own text and ends the run
 * there.
 */
#include "support/ViewStoredLog.h"

#include <algorithm>

#include <QPushButton>
#include <QTreeWidget>

#include "browser/BrowseDatasType.h"
#include "browser/BrowseKinds.h"
#include "browser/LogBrowser.h"
#include "core/BrowseKey.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

namespace TestSupport {
QString viewStoredLog(frmMain &w, LogBrowser &browser, int types, qint32 seqNo, int *paneMessages)
{
    w.NewDataFlag = true;
    w.cmdInst_Click(2);
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < w.tvwLog->topLevelItemCount(); ++i)
        nodes << w.tvwLog->topLevelItem(i);
    QTreeWidgetItem *chosen = nullptr;
    while (!nodes.isEmpty() && !chosen) {
        QTreeWidgetItem *node = nodes.takeFirst();
        node->setExpanded(true);  // opened, as by the user
        // Children are counted after the expansion, so nodes that a handler adds at that moment
        // are walked too.
        for (int i = 0; i < node->childCount(); ++i)
            nodes << node->child(i);
        const QString key = node->data(0, LogBrowser::KeyRole).toString();
        const BrowseKind *folder = KindOfFolderLetter(KeyKind(key));
        // Nodes of other kinds are passed over, but their children are already queued.
        if (!folder || folder->types != types)
            continue;
        if (!browser.FillLogList(key, browser.NodeModelName(node)))
            return QStringLiteral("the list of %1 could not be filled").arg(key);
        for (int r = 0; r < w.lvwLog->topLevelItemCount() && !chosen; ++r) {
            QTreeWidgetItem *row = w.lvwLog->topLevelItem(r);
            if (seqNo == 0 || KeyNumber(LogBrowser::RowKey(row)) == seqNo)
                chosen = row;
        }
    }
    if (!chosen)
        return QStringLiteral("log %1 of kind %2 not listed").arg(seqNo).arg(types);
    browser.lvwLog_ItemClick(chosen);
    // Counted before the detail button is pressed, so messages from opening the log stay out. When
    // no row was found, the caller's value is left untouched.
    if (paneMessages) {
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        *paneMessages = int(std::count_if(shown.begin(), shown.end(),
                                          [](const Dialogs::Shown &s) { return s.kind == QLatin1String("message"); }));
    }
    // Checked before the click, which would otherwise open a log of another kind and still report
    // success.
    if (browser.BrowseSelection().Types != types)
        return QStringLiteral("choosing log %1 selected kind %2").arg(seqNo).arg(browser.BrowseSelection().Types);
    w.cmdDetail->click();
    return QString();
}
}  // namespace TestSupport
