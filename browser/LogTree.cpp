// The browse tree: one root per stored model, the chosen group levels, month folders and the kind
// folders below them, read at once from Log_head whenever stored data changed; the nodes below a
// closed one are made when it is opened.
#include <QCheckBox>
#include <QHash>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "browser/BrowseIcons.h"
#include "browser/BrowseKinds.h"
#include "browser/DiscardedNodes.h"
#include "browser/LogBrowser.h"
#include "browser/PreviewSupport.h"
#include "core/BrowseKey.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"
#include "link/uclQmif.h"
#include "logs/LogStore.h"
#include "mainwindow/frmMain.h"
#include "platform/ItemText.h"
#include "platform/QmGrid.h"
#include "platform/Twips.h"

namespace {

// A group level below a model root: its letter, the Log_head column it groups by and the kind of
// placeholder a blank value shows as.
struct GroupLevel {
    QChar letter;
    const char *column;
    int blankKind;
    int slot;  // its value's place in a LogTreeRow
};
constexpr GroupLevel kSerialLevel{kSerialLetter, "SerialNo", 2, 0};
constexpr GroupLevel kStationLevel{kStationLetter, "StationID", 1, 1};
constexpr GroupLevel kUserLevel{kUserLetter, "UserID", 0, 2};
constexpr GroupLevel kMonthLevel{kMonthLetter, "FolderID", 4, 3};


// The level below a node of that letter ('#' for a model root), by the ticked grouping boxes;
// nullptr below a month folder.
const GroupLevel *levelBelow(QChar letter, const std::array<QCheckBox *, 3> &boxes)
{
    const auto ticked = [&boxes](int i) { return boxes[size_t(i)] && boxes[size_t(i)]->isChecked(); };
    if (letter == kModelRootLetter && ticked(0))
        return &kSerialLevel;
    if ((letter == kModelRootLetter || letter == kSerialLetter) && ticked(1))
        return &kStationLevel;
    if ((letter == kModelRootLetter || letter == kSerialLetter || letter == kStationLetter) && ticked(2))
        return &kUserLevel;
    if (letter == kMonthLetter)
        return nullptr;
    return &kMonthLevel;
}

// Month folders "mm/yy" by year, then month; anything else ("-----") after them.
bool monthBefore(const QString &a, const QString &b)
{
    const auto order = [](const QString &m) {
        const bool month = m.size() == 5 && m.at(2) == u'/';
        return std::make_tuple(month ? 0 : 1, month ? m.right(2) : QString(), month ? m.left(2) : m);
    };
    return order(a) < order(b);
}

// The model's rows, read at once: the tree is grouped from them in memory, where a query per node
// would read Log_head again for each of thousands of nodes. The IDs and the month as far as a node
// shows them, as its condition compares them.
bool readLogTreeRows(const QString &model, QList<LogTreeRow> &rows, QString *error)
{
    QSqlQuery q(Database::connection(gDatabasePath));
    q.setForwardOnly(true);  // read once, in order: no copy of every row kept on the way
    const QString columns = QStringList{ShownIdSql(QStringLiteral("SerialNo")), ShownIdSql(QStringLiteral("StationID")),
                                        ShownIdSql(QStringLiteral("UserID")), ShownIdSql(QStringLiteral("FolderID")),
                                        QStringLiteral("Types")}
                                .join(QStringLiteral(", "));
    if (!SelectLogHead(q, columns, model, LogCondition(), QString(), error))
        return false;
    while (q.next()) {
        LogTreeRow row;
        for (int i = 0; i < 4; ++i)
            row.ids[size_t(i)] = q.value(i);
        row.types = q.value(4).toInt();
        rows << std::move(row);
    }
    return QueryEndedWell(q, error);
}

// Texts in the engine's order, by their bytes: the order of their code points, where UTF-16 puts
// the code units of U+E000..U+FFFF after those of the characters beyond them.
bool codePointLess(const QString &a, const QString &b)
{
    const auto fixed = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : int(u); };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y)
            return fixed(x) < fixed(y);
    }
    return a.size() < b.size();
}

// The children of a group: one for each text the level's stored values show as (a Null or blank
// value as its placeholder, another with the blanks at its ends trimmed), with every row that shows
// as it below, as the child's condition (NodeWhereText) selects them. A child stands where the first
// of its stored values stands in the engine's text order (Null first, then by their bytes).
using ChildGroups = QList<std::pair<QString, LogTreeRows>>;

ChildGroups groupRows(const LogTreeRows &rows, const GroupLevel &level)
{
    const auto shownAt = [&rows, &level](qint32 k, bool &null, QString &value) {
        const QVariant &v = rows.at(k).ids[size_t(level.slot)];
        null = v.isNull();
        value = null ? QString() : v.toString();
        return BlankIdText(value, level.blankKind);
    };
    if (rows.size() == 1) {  // most groups of a fleet of many instruments: nothing to sort or merge
        bool null = false;
        QString value;
        return {{shownAt(0, null, value), rows}};
    }
    struct Keyed {
        QString shown;
        QString value;
        bool null;
        qint32 row;
    };
    const auto storedBefore = [](const Keyed &a, const Keyed &b) {
        return a.null != b.null ? a.null : codePointLess(a.value, b.value);
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(rows.size()));
    for (qint32 k = 0; k < rows.size(); ++k) {
        Keyed key{QString(), QString(), false, rows.rowIndex(k)};
        key.shown = shownAt(k, key.null, key.value);
        keyed.push_back(std::move(key));
    }
    // The rows by their text; the rows of one text stay in their order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed &a, const Keyed &b) { return codePointLess(a.shown, b.shown); });
    // Runs of one text each, with the first of their stored values.
    struct Run {
        qint32 begin, end;
        const Keyed *first;
    };
    auto order = std::make_shared<std::vector<qint32>>();
    order->reserve(keyed.size());
    std::vector<Run> runs;
    for (size_t k = 0; k < keyed.size(); ++k) {
        const Keyed &key = keyed[k];
        if (runs.empty() || key.shown != keyed[k - 1].shown)
            runs.push_back({qint32(k), qint32(k), &key});
        Run &run = runs.back();
        ++run.end;
        if (storedBefore(key, *run.first))
            run.first = &key;
        order->push_back(key.row);
    }
    std::stable_sort(runs.begin(), runs.end(), [&](const Run &a, const Run &b) { return storedBefore(*a.first, *b.first); });
    ChildGroups out;
    out.reserve(qsizetype(runs.size()));
    for (const Run &run : runs)
        out.append({run.first->shown, LogTreeRows(rows.allRows(), order, run.begin, run.end)});
    if (&level == &kMonthLevel)
        std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return monthBefore(a.first, b.first); });
    return out;
}

// The folders of kinds 7 and 14 show only with the "-7T" switch.
bool kindShown(const BrowseKind &kind)
{
    return gModelSwitch || (kind.types != 7 && kind.types != 14);
}

// The kind folders below a month of those rows, in the folders' fixed order.
QList<const BrowseKind *> kindFolders(const LogTreeRows &rows)
{
    QList<const BrowseKind *> out;
    for (const BrowseKind &kind : BrowseKinds()) {
        bool stored = false;
        for (qint32 k = 0; k < rows.size() && !stored; ++k)
            stored = rows.at(k).types == kind.types;
        if (kindShown(kind) && stored)
            out << &kind;
    }
    return out;
}

// Whether a node of that letter has nodes below it, made from its rows.
bool hasNodesBelow(QChar letter, const LogTreeRows &rows)
{
    if (letter == kMonthLetter)
        return !kindFolders(rows).isEmpty();
    return !rows.isEmpty();  // a group's rows always make at least one group below it
}

QString rootImage(const QString &model)
{
    return model.compare(QLatin1String("QM-7T"), Qt::CaseInsensitive) == 0 ? QStringLiteral("QM7T") : QStringLiteral("QM7TPro");
}

}  // namespace

void LogBrowser::LoadModelNames()
{
    gModelNames.clear();
    QSqlDatabase db;
    if (OpenLogDatabase(gDatabasePath, db)) {
        // read again only when the data changed: every grouping box's click asks
        const QString mark = Database::dataMark(db);
        if (mark.isEmpty() || mark != m_storedModels.mark) {
            m_storedModels = StoredModels();
            QSqlQuery q(db);
            // one root for a model whatever its letter case, named as it was first stored (SQLite
            // takes the bare column from the row of the minimum)
            const QString models = QStringLiteral("SELECT Model, Min(SeqNo) FROM Log_head Where Model is not null"
                                                  " GROUP BY Model COLLATE NOCASE ORDER BY Model COLLATE NOCASE;");
            if (DbSelect(q, models)) {
                while (q.next())
                    m_storedModels.names << q.value(0).toString();
                if (QueryEndedWell(q, nullptr))
                    m_storedModels.mark = mark;
            }
        }
        gModelNames = m_storedModels.names;
    }
    if (gModelNames.isEmpty())
        gModelNames << (w->uclQM5530 ? w->uclQM5530->ModelName().toString() : QStringLiteral("QM-7T"));
}

bool LogBrowser::BuildLogTree(QString *error)
{
    LoadModelNames();
    QTreeWidget *tree = w->tvwLog;
    bool ok = true;
    if (!gModelNames.isEmpty() && w->NewDataFlag) {
        m_discarded->discard(tree);
        m_unmade.clear();
        // the same number of nodes again, most likely: no growing of the index on the way
        const qsizetype nodes = m_nodes.size();
        m_nodes.clear();
        m_nodes.reserve(nodes);
        // a level's pictures stand right of the middle of its parent's: the pictures are drawn at the
        // style's small size unless the tree sets one
        const int icon = tree->iconSize().isValid() ? tree->iconSize().width()
                                                    : tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
        tree->setIndentation(Twips::toPixelsX(100) + icon / 2);
        tree->setRootIsDecorated(gModelNames.size() > 1);
        QSqlDatabase db;
        ok = OpenLogDatabase(gDatabasePath, db, error);
        for (int p = 1; ok && p <= gModelNames.size(); ++p) {
            const QString model = gModelNames.at(p - 1);
            const QString image = rootImage(model);
            QTreeWidgetItem *root =
                newNode(QString::number(p - 1), kModelRootLetter, model, image, image);
            // A box ticked or the page shown again groups the rows read last, while the data is as it was.
            TreeRows &last = m_treeRows[model];
            const QString mark = Database::dataMark(db);
            QList<LogTreeRow> rows;
            if (!mark.isEmpty() && mark == last.mark) {
                rows = last.rows;
            } else {
                last = TreeRows();
                ok = readLogTreeRows(model, rows, error);
                if (ok && !mark.isEmpty())
                    last = TreeRows{mark, rows};
            }
            if (ok && !rows.isEmpty()) {
                m_unmade.insert(root, LogTreeRows(rows));
                makeChildNodes(root);  // while apart from the tree: put in with their root at once
            }
            tree->addTopLevelItem(root);
            root->setExpanded(true);
        }
        if (ok)
            w->NewDataFlag = false;
    }
    tree->viewport()->update();
    return ok;
}

void LogBrowser::makeChildNodes(QTreeWidgetItem *node)
{
    const auto unmade = m_unmade.constFind(node);
    if (unmade == m_unmade.cend())
        return;
    const LogTreeRows rows = unmade.value();
    m_unmade.erase(unmade);
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const QString key = node->data(0, KeyRole).toString();
    const QChar letter = KeyKind(key).at(0);
    QList<QTreeWidgetItem *> children;
    if (letter == kMonthLetter) {
        for (const BrowseKind *kind : kindFolders(rows))
            children << newNode(KeyBase(key), kind->folderLetter, GetResText(kind->caption),
                                QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
    } else if (IsGroupLetter(QString(letter))) {
        const GroupLevel *level = levelBelow(letter, w->chkLog);
        // A root's groups count its model from 1; deeper groups add their text to the parent's.
        const QString base =
            letter == kModelRootLetter ? QString::number(KeyBase(key).toInt() + 1) + QLatin1Char('.') : KeyBase(key);
        for (const auto &[text, below] : groupRows(rows, *level)) {
            QTreeWidgetItem *child = newNode(base + text, level->letter, text, QStringLiteral("CloseFolder"),
                                             QStringLiteral("OpenFolder"));
            if (hasNodesBelow(level->letter, below)) {
                m_unmade.insert(child, below);
                child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            }
            children << child;
        }
    }
    node->addChildren(children);  // one announcement to the view for them all
}

void LogBrowser::MakeEveryNode()
{
    // In the order a whole tree is built in, so that keys come out as they would then
    QList<QTreeWidgetItem *> nodes;
    for (int i = w->tvwLog->topLevelItemCount(); i-- > 0;)
        nodes << w->tvwLog->topLevelItem(i);
    while (!nodes.isEmpty()) {
        QTreeWidgetItem *node = nodes.takeLast();
        makeChildNodes(node);
        for (int i = node->childCount(); i-- > 0;)
            nodes << node->child(i);
    }
}

QTreeWidgetItem *LogBrowser::newNode(QString base, QChar letter, const QString &text, const QString &image,
                                     const QString &selectedImage)
{
    // Level texts are joined without a separator, so two paths can meet in one key ("AB"+"C" and
    // "A"+"BC"): the later node's base takes a unit separator until its key is its own.
    QString key = base + QLatin1Char(' ') + letter;
    while (m_nodes.contains(key)) {
        base += QChar(0x1F);
        key = base + QLatin1Char(' ') + letter;
    }
    auto *node = new QTreeWidgetItem();
    SetItemText(node, 0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, image);
    node->setIcon(0, BrowseIcon(image, selectedImage));
    m_nodes.insert(key, node);
    return node;
}

QTreeWidgetItem *LogBrowser::NodeOfKey(const QString &key)
{
    if (QTreeWidgetItem *node = m_nodes.value(key, nullptr))
        return node;
    // Not made yet: made along the nodes whose keys begin its own, each node's key beginning with
    // its parent's.
    const QString base = KeyBase(key);
    QTreeWidget *tree = w->tvwLog;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *node = nodeBelow(tree->topLevelItem(i), key, base))
            return node;
    return nullptr;
}

QTreeWidgetItem *LogBrowser::nodeBelow(QTreeWidgetItem *node, const QString &key, const QString &base)
{
    makeChildNodes(node);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        const QString childKey = child->data(0, KeyRole).toString();
        if (childKey == key)
            return child;
        if (base.startsWith(KeyBase(childKey)))
            if (QTreeWidgetItem *found = nodeBelow(child, key, base))
                return found;
    }
    return nullptr;
}

bool LogBrowser::NodeWhereText(const QString &key, LogCondition &condition)
{
    const QTreeWidgetItem *node = NodeOfKey(key);
    if (!node)
        return false;
    for (; node; node = node->parent()) {
        const QString letter = KeyKind(node->data(0, KeyRole).toString());
        if (letter == QString(kModelRootLetter))
            break;
        if (const BrowseKind *kind = KindOfFolderLetter(letter)) {
            condition.add(QStringLiteral("Types"), kind->types);
            continue;
        }
        for (const GroupLevel *level : {&kSerialLevel, &kStationLevel, &kUserLevel, &kMonthLevel})
            if (letter == QString(level->letter))
                condition.addShown(QLatin1String(level->column), ItemText(node, 0),
                                   ItemText(node, 0) == BlankIdText(QString(), level->blankKind));
    }
    return true;
}

QString LogBrowser::NodeModelName(const QTreeWidgetItem *node) const
{
    if (!node || !node->parent())
        return QString();
    while (node->parent())
        node = node->parent();
    return node->text(0);
}

void LogBrowser::RefreshBrowsePage()
{
    w->tvwLog->viewport()->update();
    w->lvwLog->viewport()->update();
    w->vfgLog->viewport()->update();
}
