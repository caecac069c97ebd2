// The browse list: the folder rows of a tree node, or the stored logs of a kind folder, with the
// list's own click, right-click and header-click handlers.
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

#include "browser/BrowseIcons.h"
#include "browser/BrowseKinds.h"
#include "browser/DiscardedNodes.h"
#include "browser/LogBrowser.h"
#include "browser/PreviewSupport.h"
#include "core/BrowseKey.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/PowerWindow.h"
#include "core/ResourceStrings.h"
#include "core/ShownText.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/ItemText.h"
#include "platform/ListColumns.h"
#include "platform/QmGrid.h"

namespace {

bool isSnapshotFolder(QChar letter)
{
    return letter == u'O' || letter == u'f' || letter == u'Y';
}

// The picture of a stored log's row; empty when the log gets no row.
QString rowImage(QChar folder, int sampling)
{
    switch (folder.unicode()) {
    // a Sampling no instrument writes is still a log to show: its picture is the plain trend's
    case u'I': return QStringLiteral("Interval%1").arg(sampling >= 0 && sampling <= 2 ? sampling : 0);
    case u'A':
        if (sampling == 2)
            return gDebugMode ? QStringLiteral("Interval0") : QString();
        return QStringLiteral("Alarm0");
    case u'D': return QStringLiteral("History");
    case u'E': return QStringLiteral("AEvent");
    case u'B': return QStringLiteral("TEvent");
    case u'R': return QStringLiteral("PEvent");
    case u'X': return QStringLiteral("Change");
    case u'J': return QStringLiteral("Barhole");
    case u'N': return QStringLiteral("BumpTest");
    case u'O': return QStringLiteral("SnapShot");
    case u'Y': return QStringLiteral("Leak");
    case u'Z': return QStringLiteral("SEvent");
    case u'f': return QStringLiteral("BenzeneMode");
    default: return QString();
    }
}

// The first column's heading of a list of folder rows whose last child has that letter; empty for
// a letter that names none.
QString folderRowsHeading(const QString &letter)
{
    if (KindOfFolderLetter(letter))
        return GetResText(5667);
    if (letter == QString(kSerialLetter))
        return GetResText(5608);
    if (letter == QString(kUserLetter))
        return GetResText(5610);
    if (letter == QString(kStationLetter))
        return GetResText(5609);
    if (letter == QString(kMonthLetter))
        return QStringLiteral("(MM/YY)");
    return QString();
}

// A row not yet in the list: filled first and added with the others, it tells the view once.
QTreeWidgetItem *makeRow(const QString &key, const QString &image, const QString &smallImage)
{
    auto *row = new QTreeWidgetItem;
    row->setData(0, LogBrowser::KeyRole, key);
    row->setData(0, LogBrowser::ImageRole, smallImage);
    row->setIcon(0, BrowseIcon(smallImage, image));
    return row;
}

}  // namespace

QString LogBrowser::RowKey(const QTreeWidgetItem *row)
{
    return row ? row->data(0, KeyRole).toString() : QString();
}

QString LogBrowser::RowTag(const QTreeWidgetItem *row)
{
    return row ? row->data(0, TagRole).toString() : QString();
}

bool LogBrowser::FillLogList(const QString &key, const QString &model, QString *error)
{
    QSqlDatabase db;
    if (!OpenLogDatabase(gDatabasePath, db, error))
        return false;
    const QString letter = KeyKind(key);
    bool ok = true;
    if (IsGroupLetter(letter) || KindOfFolderLetter(letter))
        m_listKey = key;
    if (IsGroupLetter(letter)) {
        QTreeWidgetItem *node = NodeOfKey(key);
        if (node) {
            makeChildNodes(node);  // listed whether or not the node was opened
            fillFolderRows(node);
        }
        else if (error)
            *error = QStringLiteral("no tree node has the key %1").arg(key);
        ok = node != nullptr;
    } else if (KindOfFolderLetter(letter)) {
        fillLogRows(key, model);
    }
    ListColumns::fit(w->lvwLog);
    w->lvwLog->viewport()->update();
    return ok;
}

void LogBrowser::setColumns(const QList<ListColumns::Column> &columns)
{
    m_discarded->discard(w->lvwLog);
    ListColumns::set(w->lvwLog, columns);
}

// The columns of a list of folder rows; also the list's columns before anything is chosen.
void LogBrowser::setFolderColumns()
{
    setColumns({{QStringLiteral("DataName"), 0.3}, {QStringLiteral("Type"), 0.25}, {QStringLiteral("Date/Time"), 0.44, true}});
}

void LogBrowser::fillFolderRows(QTreeWidgetItem *node)
{
    QTreeWidget *list = w->lvwLog;
    m_dropHighlight = nullptr;  // its row goes with the others
    setFolderColumns();
    // A node without children lists nothing and leaves the selection and the pane as they were.
    if (node->childCount() == 0)
        return;
    m_selection.Types = 0;
    m_selection.SeqNo = 0;
    m_listSorted = false;  // the rows stand in the tree's order
    QList<QTreeWidgetItem *> rows;
    rows.reserve(node->childCount());
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *child = node->child(i);
        const QString childKey = child->data(0, KeyRole).toString();
        const QString letter = KeyKind(childKey);
        QTreeWidgetItem *row = makeRow(childKey, QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
        if (const BrowseKind *kind = KindOfFolderLetter(letter))
            row->setText(0, GetResText(kind->caption));
        else if (IsGroupLetter(letter))
            SetItemText(row, 0, ItemText(child, 0));
        rows << row;
    }
    // The first column's heading follows the last child that names one.
    QString heading;
    for (int i = node->childCount(); i-- > 0 && heading.isEmpty();)
        heading = folderRowsHeading(KeyKind(node->child(i)->data(0, KeyRole).toString()));
    if (!heading.isEmpty())
        list->headerItem()->setText(0, heading);
    list->addTopLevelItems(rows);  // one announcement to the view for a fleet's thousands of rows
    list->setCurrentItem(list->topLevelItem(0));
    setDropHighlight(list->topLevelItem(0));
}

void LogBrowser::fillLogRows(const QString &key, const QString &model)
{
    QTreeWidget *list = w->lvwLog;
    const QChar folder = KeyKind(key).at(0);
    const BrowseKind *kind = KindOfFolderLetter(QString(folder));
    const bool snapshots = isSnapshotFolder(folder);
    m_dropHighlight = nullptr;  // its row goes with the others
    if (snapshots)
        setColumns({{QStringLiteral("Name"), 0.25},
                          {QStringLiteral("SerialNo"), 0.16},
                          {QStringLiteral("Start Date/Time"), 0.3, true},
                          {QStringLiteral("End Date/Time"), 0.3, true}});
    else
        setColumns({{QStringLiteral("Name"), 0.25},
                          {QStringLiteral("SerialNo"), 0.16},
                          {QStringLiteral("StationID"), 0.16},
                          {QStringLiteral("UserID"), 0.15},
                          {QStringLiteral("Date/Time"), 0.27, true}});

    // A failing condition or query lists no rows: the folder sheet then shows.
    LogCondition condition;
    QSqlQuery q(Database::connection(gDatabasePath));
    q.setForwardOnly(true);
    // Snapshots by date, so that those of one power-on period come together and make one row. Of the
    // name and IDs only what the row shows is read, so that texts of megabytes fill the list as fast
    // as short ones; a snapshot's serial number is read whole, as it finds the instrument's power events.
    const QString shown = QStringLiteral("substr(%1, 1, ") + QString::number(ShownCharacters()) + u')';
    const QString columns = QStringList{QStringLiteral("SeqNo"), shown.arg(QStringLiteral("Names")),
                                        snapshots ? QStringLiteral("SerialNo") : shown.arg(QStringLiteral("SerialNo")),
                                        shown.arg(QStringLiteral("StationID")), shown.arg(QStringLiteral("UserID")),
                                        QStringLiteral("Dates"), QStringLiteral("Sampling")}
                                .join(QStringLiteral(", "));
    const bool read = NodeWhereText(key, condition)
                      && SelectLogHead(q, columns, model, condition,
                                       snapshots ? QStringLiteral("Dates, SeqNo") : QString());
    if (!read || !q.next()) {
        showEmptyFolder();
        return;
    }
    enum Column { SeqNo, Names, SerialNo, StationID, UserID, Dates, Sampling };  // as selected
    const auto text = [&q](Column c) {
        const QVariant v = q.value(c);
        return v.isNull() ? QString() : v.toString();
    };
    const GeneralDateFormat general;
    // Each row with its text, by which the list sorts: sorted before they go in, at once.
    QList<std::pair<QString, QTreeWidgetItem *>> rows;
    QSet<QString> windowsListed;  // instrument and power-on time of each snapshot row
    QHash<QString, PowerEvents> powerEvents;  // of each instrument, read once for the list
    do {
        const QString image = rowImage(folder, q.value(Sampling).toInt());
        if (image.isEmpty())
            continue;
        // a stored date that does not read is shown as it stands, never as another date; the log's
        // own views refuse it with the reason
        const std::optional<VbDate> dates = DbReadDate(q.value(Dates));
        const QString serial = text(SerialNo);
        QStringList cells{text(Names).trimmed(), serial};
        if (snapshots && dates) {
            // Snapshots of one power-on period make one row, named after the first of them.
            auto events = powerEvents.find(serial);
            if (events == powerEvents.end()) {
                events = powerEvents.insert(serial, PowerEvents());
                events->load(model, serial, folder == u'Y' ? QStringLiteral("Leak") : QStringLiteral("SnapShot"), kind->types);
            }
            const PowerPeriod period = events->window(*dates);
            const QString window = serial + QLatin1Char('\n') + DbDate(period.powerOn).toString();
            if (windowsListed.contains(window))
                continue;
            windowsListed.insert(window);
            cells << general.general(period.powerOn) << general.general(period.powerOff);
        } else if (snapshots) {
            cells << text(Dates) << QString();
        } else {
            cells << text(StationID) << text(UserID)
                  << (dates && !q.value(Dates).isNull() ? general.general(*dates) : text(Dates));
        }
        const QString rowKey = QString::number(q.value(SeqNo).toInt()) + QLatin1Char(' ') + kind->itemLetter;
        QTreeWidgetItem *row = makeRow(rowKey, image, image);
        for (int c = 0; c < cells.size(); ++c)
            SetItemText(row, c, cells.at(c));
        row->setData(0, TagRole, model);
        rows.append({cells.first(), row});
    } while (q.next());
    // in the list's own ascending order of the first column's texts
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QTreeWidgetItem *> sorted;
    sorted.reserve(rows.size());
    for (const auto &row : std::as_const(rows))
        sorted << row.second;
    list->addTopLevelItems(sorted);
    list->header()->setSortIndicator(0, Qt::AscendingOrder);
    m_listSorted = true;
    m_listOrder = Qt::AscendingOrder;
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
        setDropHighlight(list->topLevelItem(0));
    } else {
        showEmptyFolder();
        setDropHighlight(nullptr);
    }
    m_selection.Types = 0;
    m_selection.SeqNo = 0;
}

void LogBrowser::RemoveDeletedRow(QTreeWidgetItem *row)
{
    QTreeWidget *list = w->lvwLog;
    if (m_dropHighlight == row)
        m_dropHighlight = nullptr;
    if (LastClickedKey == RowKey(row))
        LastClickedKey.clear();
    // Without this Qt makes the next row current, highlighted beside a pane that shows the deleted log.
    list->setCurrentItem(nullptr);
    list->clearSelection();
    delete row;
    list->viewport()->update();
    m_selection.Types = 0;
    m_selection.SeqNo = 0;
    if (list->topLevelItemCount() == 0) {
        showEmptyFolder();
        return;
    }
    ResetDetailPane(w->vfgLog);
    w->cmdDetail->setEnabled(false);
    w->cmdLogInst->setEnabled(false);
}

void LogBrowser::ShowNode(QTreeWidgetItem *node)
{
    // The tree was built anew: what the list and the pane showed may be gone, also where the node
    // shown now is one without children, which leaves them as they are.
    LastClickedKey.clear();
    setFolderColumns();
    m_selection.Types = 0;
    m_selection.SeqNo = 0;
    showEmptyFolder();
    if (node) {
        w->tvwLog->setCurrentItem(node);
        tvwLog_NodeClick(node);
    }
}

// A folder that lists no log shows the folder sheet, and there is nothing to view or show.
void LogBrowser::showEmptyFolder()
{
    ResetDetailPane(w->vfgLog);
    ShowFolderSheet(w->vfgLog);
    w->cmdDetail->setEnabled(false);
    w->cmdLogInst->setEnabled(false);
}

void LogBrowser::setDropHighlight(QTreeWidgetItem *row)
{
    const auto paint = [this](QTreeWidgetItem *item, bool on) {
        const QBrush brush = on ? w->lvwLog->palette().brush(QPalette::Inactive, QPalette::Highlight) : QBrush();
        for (int c = 0; c < w->lvwLog->columnCount(); ++c)
            item->setBackground(c, brush);
    };
    if (m_dropHighlight && m_dropHighlight->treeWidget())
        paint(m_dropHighlight, false);
    m_dropHighlight = row;
    if (row)
        paint(row, true);
}

void LogBrowser::lvwLog_ColumnClick()
{
    QTreeWidget *list = w->lvwLog;
    // By the list's own order: a click on the header has flipped the header's indicator already.
    const Qt::SortOrder order = m_listSorted && m_listOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                  : Qt::AscendingOrder;
    list->sortItems(0, order);
    list->header()->setSortIndicator(0, order);
    m_listSorted = true;
    m_listOrder = order;
    list->viewport()->update();
}

void LogBrowser::lvwLog_ItemClick(QTreeWidgetItem *row)
{
    if (!row)
        return;
    const QString key = RowKey(row);
    if (ShowLogPreview)
        ShowLogPreview(key, RowTag(row));
    setDropHighlight(nullptr);
    m_selection.setModelName(RowTag(row));
    if (const BrowseKind *kind = KindOfItemLetter(KeyKind(key))) {
        m_selection.Types = kind->types;
        m_selection.SeqNo = KeyNumber(key);
    }
}

void LogBrowser::lvwLog_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    QTreeWidgetItem *row = w->lvwLog->itemAt(pos);
    if (!row)
        return;
    if (button != Qt::RightButton) {
        LastClickedKey = RowKey(row);
        return;
    }
    setDropHighlight(nullptr);
    if (ShowLogPreview)
        ShowLogPreview(RowKey(row), RowTag(row));
    w->lvwLog->setCurrentItem(row);
    popUpDeleteMenu(RowKey(row));
}
