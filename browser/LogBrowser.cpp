// The browse page's browser: its controls' events, the grouping boxes and the two buttons.
#include "browser/LogBrowser.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <cmath>

#include "browser/BrowseKinds.h"
#include "browser/DiscardedNodes.h"
#include "core/BrowseKey.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/Rounding.h"
#include "instrument/clsInstrument.h"
#include "logs/trend/clsAlarm.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/MouseDownFilter.h"
#include "platform/QmGrid.h"


// The window is the QObject parent and so owns the browser, which in turn owns the discarded-node
// holder.
LogBrowser::LogBrowser(frmMain *window) : QObject(window), w(window), m_discarded(new DiscardedNodes(this))
{
    mnuDeletes = new QMenu(window);
    mnuDeletes->setObjectName(QStringLiteral("mnuDeletes"));
    mnuDelete = mnuDeletes->addAction(QStringLiteral("Delete"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    w->cmdDetail->setText(GetResText(5005));
    w->cmdLogInst->setText(GetResText(5025));
    setFolderColumns();
    // every node is a picture and a line of the page's face: the tree of a fleet is laid out
    // without asking each of its many thousand nodes for its height
    w->tvwLog->setUniformRowHeights(true);
    w->lvwLog->setUniformRowHeights(true);  // so is every row of the list
    connectControls();
}

// Defined here, where the header of clsInstrument is included, because destroying the pointer to
// it needs the complete type.
LogBrowser::~LogBrowser() = default;

// Presses are watched on the viewports, which receive an item view's mouse events. A press comes
// before its click signal, so LastClickedKey is already set when a click or double-click handler
// runs.
void LogBrowser::connectControls()
{
    QTreeWidget *tree = w->tvwLog;
    QTreeWidget *list = w->lvwLog;
    OnMouseDown(tree->viewport(), [this](Qt::MouseButton button, const QPoint &pos) { tvwLog_MouseDown(button, pos); });
    OnMouseDown(list->viewport(), [this](Qt::MouseButton button, const QPoint &pos) { lvwLog_MouseDown(button, pos); });
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { tvwLog_NodeClick(node); });
    // The keys that move the tree's highlight fill the list and the pane as a click does.
    tree->installEventFilter(this);
    // This signal also fires when a click or the program itself moves the highlight. The
    // m_keyTarget test lets only key moves through; without it a click would fill the list twice,
    // once here and once through itemClicked.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this, tree](QTreeWidgetItem *node) {
        if (m_keyTarget == tree && node) {
            LastClickedKey = node->data(0, KeyRole).toString();
            tvwLog_NodeClick(node);
        }
    });
    connect(tree, &QTreeWidget::itemExpanded, this, &LogBrowser::makeChildNodes);
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { lvwLog_ItemClick(row); });
    // The arrow keys, Home, End and the page keys move the pane and the selection as a click does.
    list->installEventFilter(this);
    connect(list, &QTreeWidget::currentItemChanged, this, [this, list](QTreeWidgetItem *row) {
        if (m_keyTarget == list && row) {
            LastClickedKey = RowKey(row);
            lvwLog_ItemClick(row);
        }
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { lvwLog_DblClick(); });
    // The header emits sectionClicked only while its sections are clickable.
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this] { lvwLog_ColumnClick(); });
    for (int i = 0; i < int(w->chkLog.size()); ++i)
        connect(w->chkLog[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkLog_Click(i); });
    connect(w->cmdDetail, &QPushButton::clicked, this, [this] { cmdDetail_Click(); });
    connect(w->cmdLogInst, &QPushButton::clicked, this, [this] { cmdLogInst_Click(); });
    connect(mnuDelete, &QAction::triggered, this, [this] {
        if (mnuDelete_Click)
            mnuDelete_Click();
    });
}

// The filter sees a key press before the tree or list does, so m_keyTarget is already set when the
// key moves the highlight. Losing the focus clears it too, as the release of the key may then go
// to another widget. The event is passed on, so the keys keep their usual effect.
bool LogBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        m_keyTarget = watched;
    else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)
        m_keyTarget = nullptr;
    return QObject::eventFilter(watched, event);
}

// Created at the first call and reused by later ones, so each load goes into the same object.
clsInstrument &LogBrowser::LogInstrument()
{
    if (!m_logInstrument)
        m_logInstrument = std::make_unique<clsInstrument>();
    return *m_logInstrument;
}

void LogBrowser::reportFailure(const QString &error)
{
    Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), w);
}

void LogBrowser::popUpDeleteMenu(const QString &key)
{
    // The key travels with the action as its Tag property, because popup returns at once and the
    // deletion starts only when the action is triggered.
    mnuDelete->setProperty("Tag", key);
    mnuDeletes->popup(QCursor::pos());
}

void LogBrowser::tvwLog_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    QTreeWidgetItem *node = w->tvwLog->itemAt(pos);
    if (!node)
        return;
    const QString key = node->data(0, KeyRole).toString();
    // A left press just notes the key; the itemClicked signal that follows fills the list.
    if (button != Qt::RightButton) {
        LastClickedKey = key;
        return;
    }
    // No key is held here, so moving the highlight does not fill the list through
    // currentItemChanged; the call below does it. The menu opens even when that fill fails.
    w->tvwLog->setCurrentItem(node);
    QString error;
    if (!FillLogList(key, NodeModelName(node), &error))
        reportFailure(error);
    popUpDeleteMenu(key);
}

// Fills the list from the node, then previews its first row and makes it the selection that the
// two buttons act on. A null node is accepted, since chkLog_Click passes the tree's current item,
// which an empty tree lacks.
void LogBrowser::tvwLog_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QString error;
    if (!FillLogList(node->data(0, KeyRole).toString(), NodeModelName(node), &error)) {
        reportFailure(error);
        return;
    }
    QTreeWidgetItem *first = w->lvwLog->topLevelItem(0);
    if (!first)
        return;
    const QString key = RowKey(first);
    if (ShowLogPreview)
        ShowLogPreview(key, RowTag(first));
    m_selection.setModelName(RowTag(first));
    // The preview names the bump tests and snapshots itself; the other logs are named here.
    const BrowseKind *kind = KindOfItemLetter(KeyKind(key));
    if (kind && kind->itemLetter != u'b' && kind->itemLetter != u'c' && kind->itemLetter != u'e') {
        m_selection.Types = kind->types;
        m_selection.SeqNo = KeyNumber(key);
    }
}

// Works from LastClickedKey, not from the row: a group or kind folder is opened in the list, while
// any other key opens the data view of the current selection. Zero in Types or SeqNo means that no
// log is selected.
void LogBrowser::lvwLog_DblClick()
{
    if (LastClickedKey.isEmpty())
        return;
    const QString letter = KeyKind(LastClickedKey);
    if (IsGroupLetter(letter) || KindOfFolderLetter(letter)) {
        // A folder opens in the list; a key without a parent node (a root) ends quietly.
        QTreeWidgetItem *node = NodeOfKey(LastClickedKey);
        if (!node || !node->parent())
            return;
        node->parent()->setExpanded(true);
        const QString model = NodeModelName(node);
        if (!FillLogList(LastClickedKey, model))
            return;
        if (QTreeWidgetItem *first = w->lvwLog->topLevelItem(0); first && ShowLogPreview)
            ShowLogPreview(RowKey(first), model);
        return;
    }
    if (m_selection.SeqNo != 0 && m_selection.Types != 0)
        cmdDetail_Click();
}

// Whichever box changed, the whole tree is rebuilt, so the index is not needed. The boxes and
// instrument buttons are disabled meanwhile and enabled again after success and failure alike.
void LogBrowser::chkLog_Click(int)
{
    if (gDatabasePath.isEmpty())
        return;  // the settings reader sets the boxes at start
    setMenuEnabled(false);
    w->NewDataFlag = true;
    QString error;
    if (BuildLogTree(&error)) {
        QTreeWidget *tree = w->tvwLog;
        // Without a highlighted node the first one is taken, so that the list and pane have
        // something to show.
        if (!tree->currentItem() && tree->topLevelItemCount() > 0)
            tree->setCurrentItem(tree->topLevelItem(0));
        tvwLog_NodeClick(tree->currentItem());
    } else {
        reportFailure(error);
    }
    setMenuEnabled(true);
}

void LogBrowser::setMenuEnabled(bool on)
{
    for (QCheckBox *box : w->chkLog)
        box->setEnabled(on);
    // Entries of cmdInst may be null, unlike the check boxes, which are used untested.
    for (QPushButton *button : w->cmdInst)
        if (button)
            button->setEnabled(on);
}

void LogBrowser::cmdDetail_Click()
{
    if (m_selection.Types == 0) {
        Dialogs::message(GetResText(5301), int(Dialogs::OkOnly) + int(Dialogs::Information), GetResText(5302), w);
        return;
    }
    if (!w->optBrowse[0]->isChecked() && !w->optBrowse[1]->isChecked())
        w->optBrowse[0]->setChecked(true);
    gCondensedView = !gCompletelyView;
    // A false result keeps the current page. Only after success does page 3 appear and the alarm
    // positioning below run.
    if (OpenDataView && !OpenDataView())
        return;
    w->ShowPage(3);
    if (m_selection.Types != clsAlarm::AlarmTypes)
        return;
    // An alarm trend opens with its alarm moment, row 361, in the middle of the table.
    QmGrid *table = w->vfgBrowse;
    // Scrolling to the top first makes bottomRow tell how many rows fit in the view, which the
    // centring below relies on.
    table->setTopRow(table->fixedRows());
    if (m_selection.Alarm().header().Sampling != 2) {
        const int last = table->bottomRow();
        // Half the visible rows go above the middle: with last 20 the top row is 362 - 10 = 352,
        // and with last 21 the 351.5 rounds to the even 352. A trend with Sampling 2 stays at the
        // top.
        table->setTopRow(int(RoundHalfEven(362.0 - last / 2.0)));
    }
}

void LogBrowser::cmdLogInst_Click()
{
    // Needs both a highlighted row in the list and a selected log, because the load below uses the
    // selection's number and model.
    if (w->lvwLog->selectedItems().isEmpty() || m_selection.Types == 0) {
        Dialogs::message(GetResText(5359), int(Dialogs::OkOnly) + int(Dialogs::Information), GetResText(5360), w);
        return;
    }
    QString error;
    if (!LogInstrument().LoadDatabase(m_selection.SeqNo, m_selection.ModelName(), &error)) {
        reportFailure(error);
        return;
    }
    // The flag is set only around these two calls, so code run by them can tell a stored
    // instrument from the flag. The load comes first, so a failed one changes neither flag nor
    // page.
    w->ShowingStoredInstrument = true;
    if (w->ShowInstrumentInfo)
        w->ShowInstrumentInfo(LogInstrument());
    w->ShowPage(1);
    w->ShowingStoredInstrument = false;
}

// The hooks keep a plain pointer to the browser, which the window owns as its child; the caller
// must not delete the returned pointer. The BuildLogTree hook returns nothing, so it shows a
// failure itself.
LogBrowser *AttachLogBrowser(frmMain *window)
{
    auto *browser = new LogBrowser(window);
    window->BuildLogTree = [browser] {
        QString error;
        if (!browser->BuildLogTree(&error))
            Dialogs::message(error, int(Dialogs::OkOnly) + int(Dialogs::Exclamation), QString(), browser->window());
    };
    window->RefreshBrowsePage = [browser] { browser->RefreshBrowsePage(); };
    return browser;
}
