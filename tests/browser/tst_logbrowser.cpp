// The browse page on a real database: the tree the stored logs make under the grouping boxes, the
// conditions of its nodes, the list of a node, and the page's clicks and buttons.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "browser/DeleteStoredLogs.h"
#include "browser/LogBrowser.h"
#include "browser/LogHeadQuery.h"
#include "core/BrowseKey.h"
#include "core/Database.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/HistoryImageBytes.h"
#include "imagebuilder/MemoryImage.h"
#include "instrument/clsInstrument.h"
#include "logs/snapshot/SnapShotImport.h"
#include "logs/snapshot/clsSnapShot.h"
#include "mainwindow/MainWindowSize.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/QmGrid.h"
#include "support/MainWindowFolder.h"
#include "support/TestSupport.h"
#include "core/VbDate.h"

namespace {

// Seeds a real database with log rows, opens the browse page of the main window and compares what
// its tree, list, preview pane and buttons then show. A test stores its HeadRow values through
// insert, sets the grouping boxes with tick, opens the page with openPage, and reads the widgets
// back as plain text through treeLines, listRows and headers. The window and the page are made
// anew for every test, so rows have to be stored and boxes set before the page is opened. Rows are
// written as brace lists, so the order of the fields matters; a list that stops after the dates
// gets sampling 0.
struct HeadRow {
    int seqNo;
    int types;
    QString model, serial, user, station, folder, names, dates;
    int sampling = 0;
};

// The tree as text: one line per node, indented by depth, "key | text".
void describe(const QTreeWidgetItem *node, int depth, QStringList &out)
{
    // Two blanks a level: a month below a serial number below the root stands at depth 2 and
    // starts with four blanks. The key comes from the item's data, so a line shows both what the
    // user reads and what the page looks up.
    out << QString(depth * 2, u' ') + node->data(0, LogBrowser::KeyRole).toString() + " | " + node->text(0);
    for (int i = 0; i < node->childCount(); ++i)
        describe(node->child(i), depth + 1, out);
}

// The tree makes its nodes only as they are needed, so all of them are made first; without that
// call the lines would end at the levels opened so far. The page is found from the tree's own
// window, which lets the helper work on the widget alone.
QStringList treeLines(QTreeWidget *tree)
{
    tree->window()->findChild<LogBrowser *>()->MakeEveryNode();
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        describe(tree->topLevelItem(i), 0, out);
    return out;
}

// One line per row, the key first and then the cells, joined by "|": "8 G|a-log|SN1|...". Tests
// rely on this layout when they take section 0 for the key and section 1 for the first column.
QStringList listRows(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        QStringList cells{row->data(0, LogBrowser::KeyRole).toString()};
        for (int c = 0; c < list->columnCount(); ++c)
            cells << row->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// The captions change with the kind of list, folder rows or logs, so they are read from the header
// item after a fill.
QStringList headers(QTreeWidget *list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->headerItem()->text(c);
    return out;
}

}  // namespace

// Runs the page inside a whole main window. The folder is shared by all tests, while the window
// and the page belong to one test. Tests reuse the same SeqNo values and compare whole trees, so
// they count on init giving them tables without the rows of an earlier test.
class TestLogBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owns the window, and with it all widgets the tests reach through it.
    std::unique_ptr<frmMain> w;
    // Found inside the window, not owned here: the pointer is stale once cleanup has reset the
    // window and is good again after the next init.
    LogBrowser *b = nullptr;

    // Writes straight to Log_head, past the page, so the tree shows the rows only after its next
    // rebuild. Values are bound, not joined into the statement, so a user ID such as O'Brien needs
    // no quoting. A row that fails is reported with its SeqNo.
    void insert(const QList<HeadRow> &rows)
    {
        QSqlDatabase db = Database::connection(gDatabasePath);
        for (const HeadRow &r : rows)
            QVERIFY2(DbExec(db,
                            "Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID, Names,"
                            " Dates, Sampling) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {r.seqNo, r.types, r.model, r.serial, r.user, r.station, r.folder, r.names, r.dates,
                             r.sampling}),
                     qPrintable(QString::number(r.seqNo)));
    }
    // Stores one switching of an instrument. relNo is the SeqNo of the Log_head row of type 7 the
    // event belongs to, which ties it to that row's serial number; seqNo numbers the event itself.
    // On is stored as 1 and off as 0.
    void powerEvent(int seqNo, int relNo, const QString &dates, bool on)
    {
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       "Insert Into Power_Event (SeqNo, RelNo, Dates, Power_Type) Values (?, ?, ?, ?)",
                       {seqNo, relNo, dates, on ? 1 : 0}));
    }
    // Sets the grouping boxes in their order on the page: serial number, station, user. So {true,
    // false, true} groups by serial number and user.
    void tick(std::initializer_list<bool> boxes)
    {
        // The path is kept aside and put back after the loop, since insert, powerEvent and the
        // page itself read the global afterwards.
        const QString path = gDatabasePath;
        gDatabasePath.clear();  // as at start: setting the boxes rebuilds nothing
        int i = 0;
        for (bool on : boxes)
            w->chkLog[size_t(i++)]->setChecked(on);
        gDatabasePath = path;
    }
    // The flag makes the click rebuild the tree from the database. A click without it keeps the
    // tree as it stands, so tests that want exactly that call cmdInst_Click(2) themselves.
    void openPage()
    {
        w->NewDataFlag = true;
        w->cmdInst_Click(2);
    }
    // A lookup that also builds: nodes on the way to the key are made if they are not there yet,
    // without being expanded. A key that fits nothing stored gives null, which tests use to show
    // that a folder is absent.
    QTreeWidgetItem *node(const QString &key) { return b->NodeOfKey(key); }

private slots:
    // Expected captions and folder names are written in English, and message boxes are recorded by
    // the dialog service instead of waiting for a user.
    void initTestCase()
    {
        SetResLanguage(ResLanguage::English);
        Dialogs::setScripted(true);
    }

    // Each test starts from a freshly loaded window with no grouping, so the months lie directly
    // below the model unless the test ticks boxes. Messages shown while loading are dropped last,
    // so a test counts only its own.
    void init()
    {
        w = TestSupport::loadedMainWindow(m_dir.path());
        QVERIFY(w);
        b = w->findChild<LogBrowser *>();
        QVERIFY(b);
        tick({false, false, false});
        Dialogs::clearShown();
    }

    // The window goes first and the connections after it, so that no widget is left holding on to
    // a connection that is being closed.
    void cleanup()
    {
        w.reset();
        Database::closeAll();
    }

    // With no log stored there is still one root, for the model the link is set to. It has nothing
    // below it, so the tree draws no opening mark beside it.
    void anEmptyDatabaseShowsTheLinksModelAlone()
    {
        openPage();
        QCOMPARE(treeLines(w->tvwLog), QStringList{"0 # | QM-7T"});
        QVERIFY(!w->tvwLog->rootIsDecorated());
        QVERIFY(w->fraMenu[2]->isVisible());
    }

    // Renaming the table away makes the page's read fail without damaging the stored row. The flag
    // for new data must survive the failure, because it is what makes the next plain click read
    // again; it is cleared only once a rebuild succeeds.
    void aFailedRebuildIsReportedAndTriedAgain()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"}});
        QSqlDatabase db = Database::connection(gDatabasePath);
        QVERIFY(DbExec(db, "Alter Table Log_head Rename To Log_head_away"));
        openPage();
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(w->NewDataFlag);
        QVERIFY(DbExec(db, "Alter Table Log_head_away Rename To Log_head"));
        // Clicked without setting the flag, unlike openPage: the rebuild has to come from the flag
        // the failed try left set.
        w->cmdInst_Click(2);
        QVERIFY(!w->NewDataFlag);
        QVERIFY(node("1.05/23 I"));
    }

    // Roots are numbered from 0 and the keys below them from 1: what lies under "0 #" starts with
    // "1.", and what lies under "1 #" with "2.". After that prefix a key joins the texts of its
    // path and ends in a letter for its level or kind, so "1.SN4711QUSER0105/23 I" is serial
    // number, user, month and the interval trends.
    void theTreeGroupsByTheTickedBoxes()
    {
        insert({{1, 1, "QM-7T", "SN4711Q", "USER01", "ST1", "05/23", "iv1", "2023-05-02 10:00:00"},
                {2, 1, "QM-7T", "SN4711Q", "USER01", "ST1", "06/23", "iv2", "2023-06-02 10:00:00"},
                {3, 2, "QM-7T", "SN4711Q", "USER01", "ST1", "06/23", "al1", "2023-06-03 10:00:00"},
                // blank IDs are stored as their placeholders
                {4, 5, "QM-7TPro", QString(20, u'-'), QString(16, u'-'), QString(16, u'-'), "-----", "ev",
                 "2023-06-03 10:00:00"},
                {5, 7, "QM-7TPro", QString(20, u'-'), QString(16, u'-'), QString(16, u'-'), "-----", "pw",
                 "2023-06-03 10:00:00"}});
        tick({true, false, true});
        openPage();
        // The stars stand for the 16 dashes of a blank user ID, to set them apart from the 20 of
        // the blank serial number before them; they are turned into dashes before the comparison.
        // Log 5, of type 7, shares the month of log 4 but adds no folder of its own.
        const QStringList expected{
            "0 # | QM-7T",
            "  1.SN4711Q S | SN4711Q",
            "    1.SN4711QUSER01 U | USER01",
            "      1.SN4711QUSER0105/23 M | 05/23",
            "        1.SN4711QUSER0105/23 I | Interval Trend",
            "      1.SN4711QUSER0106/23 M | 06/23",
            "        1.SN4711QUSER0106/23 I | Interval Trend",
            "        1.SN4711QUSER0106/23 A | Alarm Trend",
            "1 # | QM-7TPro",
            "  2.-------------------- S | --------------------",
            "    2.--------------------**************** U | ----------------",
            "      2.--------------------****************----- M | -----",
            "        2.--------------------****************----- E | Alarm Events",
        };
        // Joining and splitting again lets one replace work on all lines at once; no expected line
        // holds a line break or a real star.
        QCOMPARE(treeLines(w->tvwLog), expected.join('\n').replace("*", "-").split('\n'));
        QVERIFY(w->tvwLog->rootIsDecorated());
        QCOMPARE(node("0 #")->data(0, LogBrowser::ImageRole).toString(), QStringLiteral("QM7T"));
        QCOMPARE(node("1 #")->data(0, LogBrowser::ImageRole).toString(), QStringLiteral("QM7TPro"));

        // Power events have their folder only with "-7T"; opening the page again without new data
        // keeps the tree as it is.
        gModelSwitch = true;
        // The switch alone changes nothing here, because the click comes without the new data
        // flag. With two boxes ticked the power folder's key would hold 20 + 16 + 5 = 41 dashes:
        // serial number, user and month.
        w->cmdInst_Click(2);
        QVERIFY(!node("2." + QString(41, u'-') + " R"));
        w->chkLog[1]->setChecked(true);  // a box always rebuilds
        // Ticking the station adds another 16 dashes to the path, so the same folder is now keyed
        // by 20 + 16 + 16 + 5 = 57 of them.
        QVERIFY(node("2." + QString(57, u'-') + " R"));
    }

    // The groups of a level come in the engine's order of texts (by their bytes: capitals before
    // small letters, a character beyond U+FFFF after U+E000), a Null first as the blank's
    // placeholder; IDs alike but for blanks at their ends show once, with every log that shows as the
    // text below it (a Null or blank ID under the placeholder), as the node's condition selects them.
    void theGroupsComeInTheEnginesTextOrder()
    {
        // U+1F600 is F0 9F 98 80 in UTF-8 and U+E000 is EE 80 80, so by bytes the smiley comes
        // second. In a QString it starts with the unit D83D, which is below E000, so a plain
        // comparison of QStrings would give the opposite order.
        const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString privateUse = QString(QChar(0xE000)) + u'x';
        insert({{1, 1, "QM-7T", "b", "U", "S", "05/23", "1", "2023-05-02 10:00:00"},
                {2, 1, "QM-7T", smiley, "U", "S", "05/23", "2", "2023-05-02 10:00:00"},
                {3, 1, "QM-7T", "A ", "U", "S", "06/23", "3", "2023-06-02 10:00:00"},
                {4, 1, "QM-7T", "B", "U", "S", "05/23", "4", "2023-05-02 10:00:00"},
                {5, 1, "QM-7T", privateUse, "U", "S", "05/23", "5", "2023-05-02 10:00:00"},
                {6, 1, "QM-7T", "A", "U", "S", "05/23", "6", "2023-05-02 10:00:00"},
                {7, 1, "QM-7T", "", "U", "S", "05/23", "7", "2023-05-02 10:00:00"},
                {8, 1, "QM-7T", "A", "U", "S", "07/23", "8", "2023-07-02 10:00:00"}});
        // insert fills every column it names, so the Null serial number needs a statement that
        // leaves the column out.
        QVERIFY(DbExec(Database::connection(gDatabasePath),
                       "Insert Into Log_head (SeqNo, Types, Model, UserID, StationID, FolderID, Names, Dates, Sampling)"
                       " Values (9, 1, 'QM-7T', 'U', 'S', '05/23', '9', '2023-05-02 10:00:00', 0)"));
        tick({true, false, false});
        openPage();
        QTreeWidgetItem *root = w->tvwLog->topLevelItem(0);
        QStringList serials;
        for (int i = 0; i < root->childCount(); ++i)
            serials << root->child(i)->text(0);
        // Eight stored serial numbers and a Null make six groups: the Null and the empty text
        // share the placeholder, and the three logs of "A" and "A " share one node. The indexes
        // used below, 0 for the placeholder, 1 for "A" and 5 for the smiley, rest on this order.
        QCOMPARE(serials, (QStringList{QString(20, u'-'), "A", "B", "b", privateUse, smiley}));
        // The checks below walk down with child(), which makes nothing by itself, so all levels
        // have to exist first.
        b->MakeEveryNode();
        // Gathers the names from every kind folder of a month, filling the list once for each. A
        // failed fill returns a text that no expected list contains, so it shows up in the
        // comparison instead of passing for an empty folder.
        const auto listed = [this](QTreeWidgetItem *month) {
            QStringList names;
            for (int i = 0; i < month->childCount(); ++i) {
                const QString key = month->child(i)->data(0, LogBrowser::KeyRole).toString();
                if (!b->FillLogList(key, "QM-7T"))
                    return QStringList{"not filled"};
                for (const QString &row : listRows(w->lvwLog))
                    names << row.section(u'|', 1, 1);
            }
            return names;
        };
        QCOMPARE(root->child(0)->childCount(), 1);  // the Null and the blank serial number
        QCOMPARE(listed(root->child(0)->child(0)), (QStringList{"7", "9"}));
        QStringList months;
        for (int i = 0; i < root->child(1)->childCount(); ++i)
            months << root->child(1)->child(i)->text(0);
        // Log 6 brings 05/23, log 3 brings 06/23 and log 8 brings 07/23. Log 3 is stored as "A "
        // with a blank, so its month appears here only if the two spellings are grouped together.
        QCOMPARE(months, (QStringList{"05/23", "06/23", "07/23"}));
        // Listing log 3 shows that the node's condition trims as the grouping does; a condition on
        // the exact text "A" would find nothing.
        QCOMPARE(listed(root->child(1)->child(1)), (QStringList{"3"}));
        // The key holds the whole character, both of its 16-bit units, so it can be looked up like
        // any other.
        QCOMPARE(root->child(5)->child(0)->child(0)->data(0, LogBrowser::KeyRole).toString(),
                 "1." + smiley + "05/23 I");
    }

    // Each of logs 3 to 6 differs from log 1 in one part of the path: user, serial number, kind or
    // month. A condition that forgot one level would let exactly that log through.
    void aNodesConditionSelectsTheLogsOfItsPathUpToTheRoot()
    {
        insert({{1, 1, "QM-7T", "SN4711Q", "USER01", "ST1", "05/23", "iv1", "2023-05-02 10:00:00"},
                {2, 1, "QM-7T", " SN4711Q ", "USER01 ", "ST2", "05/23", "iv2", "2023-05-02 11:00:00"},
                {3, 1, "QM-7T", "SN4711Q", "USER02", "ST1", "05/23", "iv3", "2023-05-02 12:00:00"},
                {4, 1, "QM-7T", "SN4711QX", "USER01", "ST1", "05/23", "iv4", "2023-05-02 13:00:00"},
                {5, 2, "QM-7T", "SN4711Q", "USER01", "ST1", "05/23", "al5", "2023-05-02 14:00:00"},
                {6, 1, "QM-7T", "SN4711Q", "USER01", "ST1", "06/23", "iv6", "2023-06-02 10:00:00"}});
        tick({true, false, true});
        openPage();
        // Runs a condition as the page's own queries do, with the model given apart from it. A
        // query that fails gives an empty list, which cannot match the logs expected below.
        const auto selected = [](const LogCondition &c) {
            QSqlQuery q(Database::connection(gDatabasePath));
            QList<int> logs;
            if (SelectLogHead(q, "SeqNo", "QM-7T", c, "SeqNo"))
                while (q.next())
                    logs << q.value(0).toInt();
            return logs;
        };
        LogCondition c;
        QVERIFY(b->NodeWhereText("1.SN4711QUSER0105/23 I", c));
        QCOMPARE(selected(c), (QList<int>{1, 2}));  // the blanks at the ends trimmed, as the node shows them
        // The root adds no condition, since the model already narrows the query on its own.
        LogCondition root;
        QVERIFY(b->NodeWhereText("0 #", root));
        QVERIFY(root.isEmpty());
        // A key that belongs to no node is answered with false, so a caller can tell it from the
        // root, whose condition is empty but valid.
        LogCondition none;
        QVERIFY(!b->NodeWhereText("9.X M", none));
        // A node below a root gives the root's text as its model, while the root itself gives an
        // empty name.
        QCOMPARE(b->NodeModelName(node("1.SN4711Q S")), QStringLiteral("QM-7T"));
        QCOMPARE(b->NodeModelName(node("0 #")), QString());
    }

    // Serial number and station join to the same text in both logs: "AB" + "C" and "A" + "BC" both
    // give "ABC", followed by the same month. Keys made by plain joining would be equal and one
    // log could not be reached.
    void keysOfPathsThatJoinToOneTextStayApart()
    {
        insert({{1, 1, "QM-7T", "AB", "U", "C", "05/23", "x", "2023-05-02 10:00:00"},
                {2, 1, "QM-7T", "A", "U", "BC", "05/23", "y", "2023-05-02 10:00:00"}});
        tick({true, true, false});
        openPage();
        const QStringList lines = treeLines(w->tvwLog);
        // A set drops duplicates, so it is as large as the list of lines only if no two nodes
        // share a key. Trimming takes off the blanks that stand for the depth.
        QSet<QString> keys;
        for (const QString &line : lines)
            keys << line.section(" | ", 0, 0).trimmed();
        QCOMPARE(keys.size(), lines.size());
        // Each month folder still lists its own log.
        for (const char *name : {"x", "y"}) {
            // How the page keeps the two keys apart is left open here: all interval folders are
            // tried, and the log has to turn up in one of them. The bars around the name make it
            // match a whole cell, not a letter inside another one.
            bool found = false;
            for (const QString &key : keys)
                if (key.endsWith(" I")) {
                    QVERIFY(b->FillLogList(key, "QM-7T"));
                    found = found || listRows(w->lvwLog).join(',').contains(QString("|%1|").arg(name));
                }
            QVERIFY2(found, name);
        }
    }

    // A fleet's tree is made a level at a time: a closed node shows that it opens, and what lies
    // below it comes when it is opened or its key is asked for.
    void closedNodesOpenToWhatLiesBelow()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"},
                {2, 7, "QM-7T", "SN2", "U1", "S1", "05/23", "pw", "2023-05-02 10:00:00"},
                {3, 2, "QM-7T", "SN3", "U1", "S1", "06/23", "al", "2023-06-02 10:00:00"}});
        tick({true, false, false});
        openPage();
        QTreeWidget *tree = w->tvwLog;
        // Looked at through the model, because node() would make the very nodes whose absence is
        // being checked. hasChildren can be true while rowCount is still 0: that is a closed node
        // that opens.
        QAbstractItemModel *model = tree->model();
        const QModelIndex root = model->index(0, 0);
        QCOMPARE(model->rowCount(root), 3);
        const auto opens = [&](const QModelIndex &i) { return model->hasChildren(i); };
        for (int r = 0; r < 3; ++r)
            QVERIFY(opens(model->index(r, 0, root)));

        // Key events go to the tree as a user's would, so it takes the focus first. The right
        // arrow opens the current node, and its one month is made at that moment.
        tree->setFocus();
        for (const char *serial : {"1.SN1 S", "1.SN2 S"}) {
            tree->setCurrentItem(node(serial));
            QTest::keyClick(tree, Qt::Key_Right);
            QVERIFY(tree->currentItem()->isExpanded());
            QCOMPARE(tree->currentItem()->childCount(), 1);
        }
        const QModelIndex sn1Month = model->index(0, 0, model->index(0, 0, root));
        QCOMPARE(sn1Month.data().toString(), QStringLiteral("05/23"));
        QVERIFY(opens(sn1Month));
        // A month of power events alone has no folder to show without "-7T": it does not open.
        const QModelIndex sn2Month = model->index(0, 0, model->index(1, 0, root));
        QVERIFY(!opens(sn2Month));
        // Asking for the key and pressing the arrow must not conjure up a folder either: the month
        // stays empty.
        tree->setCurrentItem(node("1.SN205/23 M"));
        QTest::keyClick(tree, Qt::Key_Right);
        QCOMPARE(tree->currentItem()->childCount(), 0);
        // The picture goes to a folder named after the platform plugin, so runs on different
        // platforms keep their own.
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/browse_tree_opened.png")));

        // A node below closed ones is found by its key; a key of nothing stored finds nothing.
        QTreeWidgetItem *alarms = node("1.SN306/23 A");
        QVERIFY(alarms);
        QCOMPARE(alarms->text(0), QStringLiteral("Alarm Trend"));
        QCOMPARE(alarms->parent()->text(0), QStringLiteral("06/23"));
        // Finding the node made the levels above it but did not open them, so a lookup does not
        // change what the user sees.
        QVERIFY(!alarms->parent()->parent()->isExpanded());
        // SN3 has only an alarm trend in that month, so the interval folder's key leads nowhere
        // although its month exists.
        QVERIFY(!node("1.SN306/23 I"));
        QVERIFY(!node("1.SN9 S"));
        QVERIFY(b->FillLogList("1.SN306/23 A", "QM-7T"));
        QCOMPARE(listRows(w->lvwLog).size(), 1);

        // "*" opens every level below the chosen node.
        QCOMPARE(model->rowCount(sn1Month), 0);
        tree->setCurrentItem(node("0 #"));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        // The month had no rows a moment ago; the star key made the kind folder below it and
        // opened the month as well.
        QCOMPARE(model->rowCount(sn1Month), 1);
        QVERIFY(tree->isExpanded(sn1Month));
    }

    // A group with nothing to show (a month of power events alone, without "-7T") lists no row and
    // leaves the log chosen before in the pane and in the selection, ready for "View Data".
    void aGroupWithoutChildrenLeavesTheChoiceAsItWas()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"},
                {2, 7, "QM-7T", "SN2", "U1", "S1", "05/23", "pw", "2023-05-02 10:00:00"}});
        tick({true, false, false});
        openPage();
        QTreeWidget *tree = w->tvwLog;
        // The item is scrolled into view first, since its rectangle is given in the viewport's
        // coordinates and a click outside the viewport would miss it.
        const auto click = [tree](QTreeWidgetItem *item) {
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        };
        click(node("1.SN105/23 I"));
        QCOMPARE(w->lvwLog->topLevelItemCount(), 1);
        QCOMPARE(b->BrowseSelection().SeqNo, 1);
        // Flattens the preview pane to its cells, row by row, so that two states can be compared
        // whole and one text can be searched for.
        const auto pane = [this] {
            QStringList cells;
            for (int r = 0; r < w->vfgLog->rows(); ++r)
                for (int c = 0; c < w->vfgLog->cols(); ++c)
                    cells << w->vfgLog->textMatrix(r, c);
            return cells;
        };
        const QStringList previewed = pane();
        QVERIFY(!previewed.contains(GetResText(5623)));  // the log's sheet, not the folder's
        QVERIFY(w->cmdDetail->isEnabled());

        // SN2 has nothing but a power log, so its month exists in the tree but has no folder below
        // it.
        QTreeWidgetItem *month = node("1.SN205/23 M");
        QVERIFY(month);
        click(month);
        QCOMPARE(month->childCount(), 0);
        QCOMPARE(w->lvwLog->topLevelItemCount(), 0);
        // The list is empty now, yet the selection still names log 1, the one chosen before the
        // click. Clearing it here would leave the enabled button without a log to open.
        QCOMPARE(b->BrowseSelection().Types, 1);
        QCOMPARE(b->BrowseSelection().SeqNo, 1);
        QCOMPARE(pane(), previewed);
        QVERIFY(w->cmdDetail->isEnabled());
    }

    // A box ticked groups the rows read before, unless the data changed since: stored by this
    // program or by another one writing the same file.
    void aTickedBoxShowsWhatWasStoredMeanwhile()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"}});
        tick({true, false, false});
        openPage();
        QVERIFY(node("1.SN1 S"));
        {
            // The second connection stands for the other program. Its object lives in this block
            // only, because Qt wants no QSqlDatabase or query still using a connection when
            // removeDatabase is called for it.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
            other.setDatabaseName(gDatabasePath);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(
                "Insert Into Log_head (SeqNo, Types, Model, SerialNo, UserID, StationID, FolderID, Names, Dates,"
                " Sampling) Values (2, 1, 'QM-7T', 'SN2', 'U1', 'S1', '05/23', 'b', '2023-05-03 10:00:00', 0)"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
        // Nothing tells the page about the new row: no flag is set, so the box's rebuild has to
        // notice by itself that the file has changed since it was read.
        w->chkLog[1]->setChecked(true);
        QVERIFY(node("1.SN2 S"));
        // The same once more for a row written over the program's own connection, where a check
        // that looks only for foreign writers would miss it.
        insert({{3, 1, "QM-7T", "SN3", "U1", "S1", "05/23", "c", "2023-05-04 10:00:00"}});
        w->chkLog[1]->setChecked(false);
        QVERIFY(node("1.SN3 S"));
        // With the station box off again the serial numbers lie directly below the root, one for
        // each of the three stored logs.
        QCOMPARE(w->tvwLog->topLevelItem(0)->childCount(), 3);
    }

    void aKindFolderListsItsLogsWithTheirPictures()
    {
        // The debug switch decides which alarm trends are listed, so it is set here and not left
        // to whatever an earlier test did.
        gDebugMode = false;
        insert({{7, 1, "QM-7T", "SN1", "O'Brien", "ST1", "05/23", " b-log ", "2023-05-02 10:00:00", 1},
                {8, 1, "QM-7T", "SN1", "O'Brien", "ST1", "05/23", "a-log", "2023-05-03 00:00:00", 2},
                {9, 1, "QM-7T", "SN1", "O'Brien", "ST1", "05/23", "odd sampling", "2023-05-04 00:00:00", 5},
                {10, 2, "QM-7T", "SN1", "O'Brien", "ST1", "05/23", "al-debug", "2023-05-04 00:00:00", 2},
                {11, 2, "QM-7T", "SN1", "O'Brien", "ST1", "05/23", "al", "2023-05-05 00:00:00", 0}});
        tick({false, false, true});
        openPage();
        // A user ID holding an apostrophe is a group like any other.
        const QString folder = "1.O'Brien05/23 I";
        QVERIFY(node(folder));
        // The click handler is called directly and does not move the tree's highlight itself here,
        // so the current item is set to match.
        w->tvwLog->setCurrentItem(node(folder));
        b->tvwLog_NodeClick(node(folder));
        // Five columns, and listRows puts the key before them: a row reads key, name, serial
        // number, station, user, date.
        QCOMPARE(headers(w->lvwLog), (QStringList{"Name", "SerialNo", "StationID", "UserID", "Date/Time"}));
        // The rows come by name, not by number or date: "a-log" is SeqNo 8 and stands before
        // "b-log", SeqNo 7, which was stored with blanks around it and is shown without them.
        const QStringList rows = listRows(w->lvwLog);
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows.at(0).startsWith("8 G|a-log|SN1|ST1|O'Brien|"), qPrintable(rows.at(0)));
        QVERIFY2(rows.at(1).startsWith("7 G|b-log|SN1|ST1|O'Brien|"), qPrintable(rows.at(1)));
        // The picture follows the Sampling of an interval trend: 2 gives "Interval2", while the
        // unknown 5 further down falls back to "Interval0".
        QCOMPARE(w->lvwLog->topLevelItem(0)->data(0, LogBrowser::ImageRole).toString(), QStringLiteral("Interval2"));
        // a Sampling no instrument writes is listed all the same, with the plain trend's picture
        QVERIFY2(rows.at(2).startsWith("9 G|odd sampling|SN1|ST1|O'Brien|"), qPrintable(rows.at(2)));
        QCOMPARE(w->lvwLog->topLevelItem(2)->data(0, LogBrowser::ImageRole).toString(), QStringLiteral("Interval0"));
        // Each row carries its model, so that a log can be opened from the list without going back
        // to the tree.
        QCOMPARE(LogBrowser::RowTag(w->lvwLog->topLevelItem(0)), QStringLiteral("QM-7T"));
        QCOMPARE(b->DropHighlight(), w->lvwLog->topLevelItem(0));
        // The first row is the selection.
        QCOMPARE(b->BrowseSelection().Types, 1);
        QCOMPARE(b->BrowseSelection().SeqNo, 8);
        QCOMPARE(b->BrowseSelection().ModelName(), QStringLiteral("QM-7T"));

        // An alarm trend of sampling 2 is listed only in debug mode.
        QVERIFY(b->FillLogList("1.O'Brien05/23 A", "QM-7T"));
        // Two alarm trends are stored, but "al-debug" has sampling 2 and is left out; with the
        // debug switch on the same fill gives both.
        QCOMPARE(listRows(w->lvwLog).size(), 1);
        gDebugMode = true;
        QVERIFY(b->FillLogList("1.O'Brien05/23 A", "QM-7T"));
        QCOMPARE(listRows(w->lvwLog).size(), 2);
        // By name "al-debug" is the second row. Its sampling is 2 as well, but an alarm trend does
        // not take the picture from it as an interval trend does.
        QCOMPARE(w->lvwLog->topLevelItem(1)->data(0, LogBrowser::ImageRole).toString(), QStringLiteral("Interval0"));
        // The switch is a global and outlives this test, so it is put back.
        gDebugMode = false;
    }

    // A name longer than a row shows is cut after a whole character as the reader sees it: never
    // half a flag, a letter without its accent or a picture joined to nothing.
    void aNameCutForShowEndsAfterAWholeCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // A row keeps at most 256 units of 16 bits and then adds the ellipsis. The lengths put
        // that limit inside a character: 254 + 2 is half the flag, 255 + 1 is the "e" without its
        // accent, 253 + 3 ends on the joiner. In these cases the whole character goes. "bc" has no
        // such bond, so "b" fills place 256 and stays.
        const QString a254(254, u'a'), a255(255, u'a'), a253(253, u'a'), cut(QChar(0x2026));
        QTest::newRow("flag") << a254 + QStringLiteral(u"\U0001F1EF\U0001F1F5x") << a254 + cut;
        QTest::newRow("accent") << a255 + QStringLiteral(u"e\u0301x") << a255 + cut;
        QTest::newRow("joined pictures") << a253 + QStringLiteral(u"\U0001F468\u200D\U0001F469x") << a253 + cut;
        QTest::newRow("two letters") << a255 + QStringLiteral(u"bc") << a255 + QStringLiteral(u"b") + cut;
    }
    void aNameCutForShowEndsAfterAWholeCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // With no box ticked and one log, the key is just the month and the kind, whatever the
        // name holds.
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", name, "2023-05-02 10:00:00"}});
        openPage();
        w->tvwLog->setCurrentItem(node("1.05/23 I"));
        b->tvwLog_NodeClick(node("1.05/23 I"));
        QCOMPARE(w->lvwLog->topLevelItemCount(), 1);
        QCOMPARE(w->lvwLog->topLevelItem(0)->text(0), shown);
    }

    // Clicks on the headers, after fills of both kinds of list: a sorted list reverses at every click,
    // whichever header is clicked; a list of folder rows sorts ascending first.
    void aHeaderClickSortsTheList()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "b-log", "2023-05-02 10:00:00"},
                {2, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a-log", "2023-05-03 10:00:00"},
                {3, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "c-log", "2023-05-04 10:00:00"},
                {4, 2, "QM-7T", "SN1", "U1", "S1", "05/23", "d-log", "2023-05-04 10:00:00"},
                {5, 5, "QM-7T", "SN1", "U1", "S1", "05/23", "e-log", "2023-05-04 10:00:00"}});
        tick({true, false, false});
        openPage();
        QTreeWidget *list = w->lvwLog;
        // Aims at the middle of the section, away from its edges, where a press would start
        // resizing the column instead of sorting.
        const auto clickHeader = [list](int section) {
            QHeaderView *header = list->header();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                     header->height() / 2));
        };
        const auto names = [list] {
            QStringList out;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                out << list->topLevelItem(i)->text(0);
            return out;
        };
        // A fill as the user asks for it: a click on the tree's node.
        const auto clickNode = [this](const QString &key) {
            QTreeWidgetItem *n = node(key);
            QVERIFY(n);
            w->tvwLog->scrollToItem(n);
            QTest::mouseClick(w->tvwLog->viewport(), Qt::LeftButton, {}, w->tvwLog->visualItemRect(n).center());
            // Confirms that the click reached the intended node; otherwise the orders checked next
            // could belong to the list shown before.
            QCOMPARE(b->ListKey(), key);
        };
        const QStringList ascending{"a-log", "b-log", "c-log"};
        const QStringList descending{"c-log", "b-log", "a-log"};
        // The second round shows that a new fill starts in its own order again and does not carry
        // over the direction the last header click left.
        for (int fill = 0; fill < 2; ++fill) {
            clickNode("1.SN105/23 I");
            QCOMPARE(names(), ascending);
            clickHeader(0);
            QCOMPARE(names(), descending);
            clickHeader(0);
            QCOMPARE(names(), ascending);
            clickHeader(2);
            QCOMPARE(names(), descending);
            clickHeader(4);
            // The stored dates run b, a, c, so a list sorted by date would not read a, b, c. The
            // names still decide the order; the click only turned it round.
            QCOMPARE(names(), ascending);

            // The kind folders in the tree's order.
            clickNode("1.SN105/23 M");
            QCOMPARE(names(), (QStringList{"Interval Trend", "Alarm Trend", "Alarm Events"}));
            // The first click sorts by name, which puts "Alarm Events" before "Alarm Trend" and
            // "Interval Trend". The order after the fill happens to be the exact reverse, so the
            // second click brings it back.
            clickHeader(1);
            QCOMPARE(names(), (QStringList{"Alarm Events", "Alarm Trend", "Interval Trend"}));
            clickHeader(1);
            QCOMPARE(names(), (QStringList{"Interval Trend", "Alarm Trend", "Alarm Events"}));
            clickHeader(0);
            QCOMPARE(names(), (QStringList{"Alarm Events", "Alarm Trend", "Interval Trend"}));
        }
    }

    void aGroupListsItsChildrenAsFolderRows()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"},
                {2, 5, "QM-7T", "SN1", "U1", "S1", "-----", "e", "2023-05-02 10:00:00"}});
        openPage();
        // The root is listed with an empty model, matching what NodeModelName gives for a root.
        QVERIFY(b->FillLogList("0 #", ""));
        QCOMPARE(headers(w->lvwLog), (QStringList{"(MM/YY)", "Type", "Date/Time"}));
        // Folder rows fill only their first cell, hence the two bars at the end. The "-----" month
        // comes after 05/23, although a dash sorts before a digit as text.
        QCOMPARE(listRows(w->lvwLog), (QStringList{"1.05/23 M|05/23||", "1.----- M|-----||"}));
        // A folder row in first place selects no log, and type 0 says so.
        QCOMPARE(b->BrowseSelection().Types, 0);

        QVERIFY(b->FillLogList("1.05/23 M", "QM-7T"));
        // The first caption names the level being listed, so it changes from the months to the
        // kinds.
        QCOMPARE(headers(w->lvwLog).at(0), GetResText(5667));
        QCOMPARE(listRows(w->lvwLog), (QStringList{"1.05/23 I|Interval Trend||"}));

        // A double click on a folder row opens it in the list.
        b->LastClickedKey = "1.05/23 I";
        // The double click takes its row from LastClickedKey, which a mouse press would have set
        // before it; here it is set by hand.
        b->lvwLog_DblClick();
        QVERIFY(listRows(w->lvwLog).at(0).startsWith("1 G|a|"));
    }

    // Whatever the pane showed before (an event list hides a column), an empty folder shows the whole
    // folder sheet.
    void anEmptyKindFolderShowsTheFolderSheet()
    {
        // The alarm trend has sampling 2, which is listed only in debug mode. So its folder is in
        // the tree, but filling the list from it gives no row.
        insert({{1, 2, "QM-7T", "SN1", "U1", "S1", "05/23", "al", "2023-05-02 10:00:00", 2},
                {2, 5, "QM-7T", "SN1", "U1", "S1", "05/23", "ev", "2023-05-02 10:00:00"}});
        openPage();
        // Brings the pane into the state that has to be undone: an event list, with its second
        // column hidden.
        b->ShowLogPreview("2 V", "QM-7T");
        QVERIFY(w->vfgLog->colHidden(1));
        // Enabled by hand, so that the check at the end proves that the fill disables it and does
        // not merely find it disabled.
        w->cmdDetail->setEnabled(true);
        QVERIFY(b->FillLogList("1.05/23 A", "QM-7T"));
        QCOMPARE(w->lvwLog->topLevelItemCount(), 0);
        // The folder sheet is two rows by two columns. Both texts checked below stand in column 1,
        // the one the event list had hidden.
        QCOMPARE(w->vfgLog->rows(), 2);
        QCOMPARE(w->vfgLog->cols(), 2);
        QVERIFY(!w->vfgLog->colHidden(1));
        QCOMPARE(w->vfgLog->textMatrix(0, 1), GetResText(5605));
        QCOMPARE(w->vfgLog->textMatrix(1, 1), GetResText(5623));
        QVERIFY(!w->cmdDetail->isEnabled());
        QVERIFY(!w->cmdLogInst->isEnabled());
    }

    // An event list hides its second column; an alarm-trend folder that lists no log, reached by the
    // mouse, shows the folder sheet whole.
    void theFolderSheetShowsItsValueColumnAfterAnEventList()
    {
        insert({{1, 2, "QM-7T", "SN1", "U1", "S1", "05/23", "al", "2023-05-02 10:00:00", 2},
                {2, 5, "QM-7T", "SN1", "U1", "S1", "05/23", "ev", "2023-05-02 10:00:00"}});
        openPage();
        QTreeWidget *tree = w->tvwLog;
        QTreeWidget *list = w->lvwLog;
        // Serves the tree and the list alike, as both are tree widgets.
        const auto click = [](QTreeWidget *view, QTreeWidgetItem *item) {
            view->scrollToItem(item);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
        };
        click(tree, node("1.05/23 E"));
        QCOMPARE(list->topLevelItemCount(), 1);
        click(list, list->topLevelItem(0));
        QVERIFY(w->vfgLog->colHidden(1));
        click(tree, node("1.05/23 A"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!w->vfgLog->colHidden(1));
        // Being shown is not enough: a column that came back with width 0 would still hide its
        // texts.
        QVERIFY(w->vfgLog->columnWidth(1) > 0);
        QCOMPARE(w->vfgLog->textMatrix(0, 1), GetResText(5605));
    }

    // The keys that move the list's current row move the pane and the selection with it.
    // A list longer than its room: the columns leave the vertical bar its room from the fill on, so
    // that the last column never slides under it and no horizontal bar is needed, at either size.
    void aLongListLeavesRoomForItsScrollBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("first size") << MainWindowSize::first();
        QTest::newRow("1100x820") << QSize(1100, 820);
    }
    void aLongListLeavesRoomForItsScrollBar()
    {
        QFETCH(QSize, size);
        QList<HeadRow> rows;
        // Sixty rows are meant to be more than the list can show at either size. The minute is the
        // number modulo 60 with a leading zero, so row 5 gets 10:05 and row 60 gets 10:00; without
        // the modulo the last date would have a minute 60.
        for (int i = 1; i <= 60; ++i)
            rows.append({i, 1, "QM-7T", "SN4711", "USER01", "ST01", "05/23", QStringLiteral("iv%1").arg(i),
                         QStringLiteral("2023-05-02 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))});
        insert(rows);
        // Resized before the page opens, so the columns are laid out for the width under test.
        w->resize(size);
        openPage();
        QTreeWidget *list = w->lvwLog;
        b->tvwLog_NodeClick(node("1.05/23 M"));  // a short list before, without the bar
        // Going from a short list to a long one is the critical case: at the moment of the fill
        // the vertical bar is not there yet, and the columns have to leave room for it all the
        // same.
        b->tvwLog_NodeClick(node("1.05/23 I"));
        QCOMPARE(list->topLevelItemCount(), 60);
        // The bar appears once the layout has been brought up to date, which may need the event
        // loop; hence the wait.
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        int total = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            total += list->columnWidth(c);
        // The viewport's width is what remains beside the bar, so the columns must fit into it,
        // not into the whole widget.
        QVERIFY2(total <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 px of columns in %2 px").arg(total).arg(list->viewport()->width())));
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        // Fitting must not be bought by squeezing: no column may be narrower than its header asks
        // for.
        for (int c = 0; c < list->columnCount(); ++c)
            QVERIFY2(list->columnWidth(c) >= list->header()->sectionSizeHint(c), qPrintable(headers(list).at(c)));
    }

    void theKeysMoveThePaneAndTheSelection()
    {
        insert({{1, 5, "QM-7T", "SN1", "U1", "S1", "05/23", "ev-a", "2023-05-02 10:00:00"},
                {2, 6, "QM-7T", "SN1", "U1", "S1", "05/23", "tr-b", "2023-05-03 10:00:00"},
                {3, 5, "QM-7T", "SN1", "U1", "S1", "05/23", "ev-c", "2023-05-04 10:00:00"}});
        openPage();
        QVERIFY(b->FillLogList("1.05/23 M", "QM-7T"));  // two kind folders: Alarm and Trouble Events
        QTreeWidget *list = w->lvwLog;
        list->setFocus();
        // The fill makes the first row current, so one step down lands on the second folder, the
        // trouble events.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(b->LastClickedKey, QStringLiteral("1.05/23 B"));
        QVERIFY(b->FillLogList("1.05/23 E", "QM-7T"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // Two event logs are listed, SeqNo 1 above SeqNo 3; log 2 is of another type. Starting on
        // the first row, Down, Home, End and Up lead to 3, 1, 3 and 1, so every key has to move.
        const struct {
            Qt::Key key;
            int seqNo;
        } moves[] = {{Qt::Key_Down, 3}, {Qt::Key_Home, 1}, {Qt::Key_End, 3}, {Qt::Key_Up, 1}};
        for (const auto &move : moves) {
            QTest::keyClick(list, move.key);
            QCOMPARE(b->BrowseSelection().SeqNo, move.seqNo);
            QCOMPARE(b->BrowseSelection().Types, 5);
            QCOMPARE(b->LastClickedKey, QStringLiteral("%1 V").arg(move.seqNo));
            // A fill highlights its first row; once a key has moved the current row, that
            // highlight must be gone, or two rows would look chosen.
            QCOMPARE(b->DropHighlight(), nullptr);
            QVERIFY(w->vfgLog->colHidden(1));  // the pane shows the event list
        }
    }

    // The keys that move the tree's highlight fill the list and the pane as a click on the node
    // does; each level stands right of the middle of its parent's picture.
    void theTreesKeysMoveTheListAndThePane()
    {
        insert({{1, 5, "QM-7T", "SN1", "U1", "S1", "05/23", "ev-a", "2023-05-02 10:00:00"},
                {2, 1, "QM-7T", "SN1", "U1", "S1", "06/23", "iv-b", "2023-06-03 10:00:00"},
                {3, 6, "QM-7T", "SN2", "U1", "S1", "06/23", "tr-c", "2023-06-04 10:00:00"}});
        tick({true, false, false});
        openPage();
        QTreeWidget *tree = w->tvwLog;
        // Down and End move over the nodes that are visible, so all levels are opened; with closed
        // ones End would stop at a higher level.
        tree->expandAll();
        tree->setFocus();
        tree->setCurrentItem(node("0 #"));
        // Each step gives the key pressed, the node it must reach from the one before, and the
        // keys of the rows the list then holds.
        const struct {
            Qt::Key key;
            QString node;
            QStringList rows;
        } moves[] = {
            {Qt::Key_Down, "1.SN1 S", {"1.SN105/23 M", "1.SN106/23 M"}},
            {Qt::Key_Down, "1.SN105/23 M", {"1.SN105/23 E"}},
            {Qt::Key_Down, "1.SN105/23 E", {"1 V"}},
            {Qt::Key_End, "1.SN206/23 B", {"3 W"}},
            {Qt::Key_Home, "0 #", {"1.SN1 S", "1.SN2 S"}},
        };
        for (const auto &move : moves) {
            QTest::keyClick(tree, move.key);
            QCOMPARE(tree->currentItem()->data(0, LogBrowser::KeyRole).toString(), move.node);
            QCOMPARE(b->LastClickedKey, move.node);
            QStringList keys;
            for (const QString &row : listRows(w->lvwLog))
                keys << row.section(u'|', 0, 0);
            QCOMPARE(keys, move.rows);
            // the pane previews the list's first row, and a log row becomes the selection
            const bool logRow = move.rows.first().endsWith(" V") || move.rows.first().endsWith(" W");
            QCOMPARE(w->cmdDetail->isEnabled(), logRow);
            // A list of logs selects its first one, so "1 V" gives 1. A list of folders sets the
            // selection back to 0, unlike the group without any rows, which leaves it alone.
            QCOMPARE(b->BrowseSelection().SeqNo, logRow ? move.rows.first().section(u' ', 0, 0).toInt() : 0);
        }

        const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
        QTreeWidgetItem *serial = node("1.SN1 S");
        // The distance between the left edges of a child and its parent on the screen, which is
        // what the user sees of the indentation.
        const int step = tree->visualItemRect(serial->child(0)).left() - tree->visualItemRect(serial).left();
        QCOMPARE(step, tree->indentation());
        QVERIFY2(step > icon / 2, qPrintable(QStringLiteral("%1 px a level, pictures of %2 px").arg(step).arg(icon)));
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/browse_tree_keys.png")));
    }

    // Stored out of date order (a later download of an earlier period), every snapshot kind lists
    // each power-on period of an instrument once, named after its first snapshot, also when another
    // instrument, switched on at the same moment, took a snapshot in between.
    void snapshotsOfOnePowerOnPeriodMakeOneRow_data()
    {
        // Each snapshot kind has its number in the database, the letter of its folder in the tree
        // and another letter for its rows in the list.
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("item");
        QTest::newRow("normal operation") << 11 << "O" << "c";
        QTest::newRow("benzene select") << 16 << "f" << "e";
        QTest::newRow("leak check") << 13 << "Y" << "d";
    }
    void snapshotsOfOnePowerOnPeriodMakeOneRow()
    {
        QFETCH(int, types);
        QFETCH(QString, folder);
        QFETCH(QString, item);
        // SN1 was on from 08:00 to 18:00 on 2 May, which covers snap1 at 10:00 and snap2 at 11:00,
        // and again from 08:00 on 3 May for snap3. SN2's snapB at 10:30 falls between the first
        // two in time but has its own period from 08:00 to 12:00. That makes three rows from four
        // snapshots.
        insert({{1, types, "QM-7T", "SN1", "U1", "S1", "05/23", "snap2", "2023-05-02 11:00:00"},
                {2, types, "QM-7T", "SN1", "U1", "S1", "05/23", "snap3", "2023-05-03 09:00:00"},
                {3, types, "QM-7T", "SN1", "U1", "S1", "05/23", "snap1", "2023-05-02 10:00:00"},
                {4, 7, "QM-7T", "SN1", "U1", "S1", "-----", "pw", "2023-05-01 00:00:00"},
                {5, types, "QM-7T", "SN2", "U1", "S1", "05/23", "snapB", "2023-05-02 10:30:00"},
                {6, 7, "QM-7T", "SN2", "U1", "S1", "-----", "pw2", "2023-05-01 00:00:00"}});
        // The second number ties the event to an instrument: 4 is the power log of SN1, 6 that of
        // SN2. The period begun on 3 May has no switching off.
        powerEvent(1, 4, "2023-05-02 08:00:00", true);
        powerEvent(2, 4, "2023-05-02 18:00:00", false);
        powerEvent(3, 4, "2023-05-03 08:00:00", true);
        powerEvent(4, 6, "2023-05-02 08:00:00", true);
        powerEvent(5, 6, "2023-05-02 12:00:00", false);
        gModelSwitch = true;
        openPage();
        QVERIFY(b->FillLogList("1.05/23 " + folder, "QM-7T"));
        // Put back as soon as the fill is done, since the switch is a global that other tests read
        // too.
        gModelSwitch = false;
        QCOMPARE(headers(w->lvwLog), (QStringList{"Name", "SerialNo", "Start Date/Time", "End Date/Time"}));
        const QStringList rows = listRows(w->lvwLog);
        QCOMPARE(rows.size(), 3);
        // The row's key is the SeqNo of the earliest snapshot, 3, and not the lowest number of the
        // period, which is 1.
        QVERIFY2(rows.at(0).startsWith("3 " + item + "|snap1|SN1|"), qPrintable(rows.join('\n')));
        QVERIFY(rows.at(1).startsWith("2 " + item + "|snap3|SN1|"));
        QVERIFY(rows.at(2).startsWith("5 " + item + "|snapB|SN2|"));
        const QTreeWidgetItem *first = w->lvwLog->topLevelItem(0);
        QCOMPARE(first->text(2), FormatGeneralDate(VbDate::fromIso("2023-05-02 08:00:00")));
        QCOMPARE(first->text(3), FormatGeneralDate(VbDate::fromIso("2023-05-02 18:00:00")));
        // SN2 was switched on at the same moment as SN1 but off at 12:00, so its own end shows
        // that the periods are not mixed up.
        QCOMPARE(w->lvwLog->topLevelItem(2)->text(3), FormatGeneralDate(VbDate::fromIso("2023-05-02 12:00:00")));
    }

    // An instrument whose model came once as "QM-7TPro" and later as "QM-7TPRO" stays one: one root
    // in the tree, the snapshots of its power-on period (23:00 to 02:00) one row that opens both and
    // that one deletion takes whole.
    void oneInstrumentWhateverTheCaseOfItsModel()
    {
        insert({{1, 7, "QM-7TPro", "SN0001", "U1", "S1", "-----", "pw", "2024-06-10 00:00:00"}});
        powerEvent(1, 1, "2024-06-10 23:00:00", true);
        powerEvent(2, 1, "2024-06-11 02:00:00", false);
        // Half an hour after the switching on and half an hour past midnight: both fall into the
        // one period from 23:00 to 02:00, though on different days.
        const VbDate first = VbDate::fromParts(2024, 6, 10, 23, 30, 0);
        const VbDate second = VbDate::fromParts(2024, 6, 11, 0, 30, 0);
        clsInstrument instrument;
        instrument.setRomNumber(77);
        const QString image = m_dir.filePath(QStringLiteral("QM7T.DAT"));
        // Each round saves an image with one page over the same file and imports it, so the two
        // snapshots arrive as separate downloads that differ in time and in the spelling of the
        // model.
        for (const auto &[date, model] : {std::pair{first, "QM-7TPro"}, std::pair{second, "QM-7TPRO"}}) {
            SnapShotPageSpec page;
            page.header = FourGasHeader(date);
            MemoryImage pages;
            pages.write(0x30000, EncodeSnapShotPage(page));
            QString error;
            // The import runs only if the file was saved.
            QVERIFY2(pages.save(image) && ImportSnapShots(image, QString::fromLatin1(model), &instrument, &error),
                     qPrintable(error));
        }
        openPage();
        QCOMPARE(w->tvwLog->topLevelItemCount(), 1);
        // The root shows the spelling of the first stored log, and the later one joins it.
        QCOMPARE(w->tvwLog->topLevelItem(0)->text(0), QStringLiteral("QM-7TPro"));
        QVERIFY(b->FillLogList("1.06/24 O", "QM-7TPro"));
        const QStringList rows = listRows(w->lvwLog);
        QCOMPARE(rows.size(), 1);
        // The start and end come from the power events, so the row spans midnight.
        QCOMPARE(w->lvwLog->topLevelItem(0)->text(2), FormatGeneralDate(VbDate::fromIso("2024-06-10 23:00:00")));
        QCOMPARE(w->lvwLog->topLevelItem(0)->text(3), FormatGeneralDate(VbDate::fromIso("2024-06-11 02:00:00")));

        clsSnapShot snapshots;
        // The number is taken from the row's key, as the list holds no other reference to the log;
        // from it ReLoad gathers every snapshot of the period in the order of time.
        snapshots.setSeqNo(KeyNumber(rows.first().section(u'|', 0, 0)));
        snapshots.setModelName(QStringLiteral("QM-7TPro"));
        QString error;
        QVERIFY2(snapshots.ReLoad(&error), qPrintable(error));
        QCOMPARE(snapshots.SnapCount(), 2);
        QCOMPARE(snapshots.GasDate(0), first);
        QCOMPARE(snapshots.GasDate(1), second);

        QStringList filesLeft;
        QSqlDatabase db = Database::connection(gDatabasePath);
        // One call with the first snapshot's number has to remove the second one as well, although
        // that has its own row in Log_head.
        QVERIFY(DeleteStoredLog(db, QStringLiteral("QM-7TPro"), 11, snapshots.SeqNo(), filesLeft, &error));
        QSqlQuery left(db);
        // The two counts are added up, and as neither can be negative, a sum of 0 means that both
        // tables are free of the snapshots.
        QVERIFY(DbSelect(left, "Select (Select Count(*) From Log_head Where Types = 11) + (Select Count(*) From SnapShot)"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toInt(), 0);
    }

    void theButtonsWorkOnTheSelection()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"}});
        openPage();
        // Nothing chosen yet: both buttons say so.
        b->cmdDetail_Click();
        b->cmdLogInst_Click();
        // Taken as a copy, in the order of the clicks: the message of the detail button first,
        // that of the instrument button second.
        const QList<Dialogs::Shown> shown = Dialogs::shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).text, GetResText(5301));
        QCOMPARE(shown.at(0).title, GetResText(5302));
        QCOMPARE(shown.at(1).title, GetResText(5360));

        bool opened = false;
        // Replaces the step that opens the data view, so the test sees that it was asked for
        // without needing real trend data. True tells the page that it went well, and the page
        // then changes to the view.
        b->OpenDataView = [&opened] { opened = true; return true; };
        b->tvwLog_NodeClick(node("1.05/23 I"));
        b->LastClickedKey = "1 G";
        b->lvwLog_DblClick();
        QVERIFY(opened);
        QVERIFY(w->fraMenu[3]->isVisible());
        QVERIFY(w->optBrowse[0]->isChecked());

        // The Instrument button shows the log's instrument, captioned as sample data only meanwhile.
        bool sample = false;
        // Notes the flag at the very moment the instrument is shown, since it is already cleared
        // again when the click returns.
        w->ShowInstrumentInfo = [&](clsInstrument &) { sample = w->ShowingStoredInstrument; };
        w->lvwLog->setCurrentItem(w->lvwLog->topLevelItem(0));
        b->cmdLogInst_Click();
        QVERIFY(sample);
        QVERIFY(!w->ShowingStoredInstrument);
        // The button also changes to the instrument page, not only the contents of it.
        QVERIFY(w->fraMenu[1]->isVisible());
    }

    void aRightClickNamesTheElementForTheDeleteCommand()
    {
        insert({{1, 1, "QM-7T", "SN1", "U1", "S1", "05/23", "a", "2023-05-02 10:00:00"}});
        openPage();
        QStringList previews;
        // Records the previews instead of drawing them, so that their number and their keys can be
        // checked.
        b->ShowLogPreview = [&](const QString &key, const QString &model) { previews << key + "/" + model; };
        const QRect month = w->tvwLog->visualItemRect(node("1.05/23 M"));
        // A right click on the tree lists the node's children and names the node in the menu
        // item's Tag, where the delete command finds it, but previews nothing.
        b->tvwLog_MouseDown(Qt::RightButton, month.center());
        QCOMPARE(b->mnuDelete->property("Tag").toString(), QStringLiteral("1.05/23 M"));
        QVERIFY(previews.isEmpty());
        QCOMPARE(listRows(w->lvwLog), (QStringList{"1.05/23 I|Interval Trend||"}));
        // The handler has popped up the menu; it is hidden so that it does not stay open over the
        // next click.
        b->mnuDeletes->hide();

        QVERIFY(b->FillLogList("1.05/23 I", "QM-7T"));
        const QRect row = w->lvwLog->visualItemRect(w->lvwLog->topLevelItem(0));
        b->lvwLog_MouseDown(Qt::RightButton, row.center());
        QCOMPARE(b->mnuDelete->property("Tag").toString(), QStringLiteral("1 G"));
        // The fill and the right click together give a single preview, of the row that the menu
        // now names.
        QCOMPARE(previews, QStringList{"1 G/QM-7T"});
        b->mnuDeletes->hide();
        b->lvwLog_MouseDown(Qt::LeftButton, row.center());
        QCOMPARE(b->LastClickedKey, QStringLiteral("1 G"));
    }
};

// Provides main with an application object for widgets. The slots run in the order they are
// declared, with init and cleanup around each run, and a slot with a _data partner runs once per
// row of it.
QTEST_MAIN(TestLogBrowser)
#include "tst_logbrowser.moc"
