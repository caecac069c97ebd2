// Times the browse page's clicks on a fleet's database, each from the press until the page is
// painted: a grouping box's click on 10,000 stored logs (20 instruments at 3 stations, 5 users, 24
// months; then 2,500 and 10,000 logs each of an instrument of its own) ending in each of the eight
// groupings of the three boxes (the last once more with the data changed before each run, so that
// its rows are read again): the tree, its first root's list and the pane; and the click on a folder of
// 10,000 logs: its list and the pane on the first. Each log is a whole Log_head row, every column
// filled as a download fills it. Then the clicks on two snapshot folders, whose rows gather the
// snapshots of a power-on period: one instrument's 10,000 snapshots over 1,000 power-ons, and a
// fleet's month of 20 instruments with a year of power events each; last a folder of ten logs whose
// name and IDs are 1 KB, 1 MB and 10 MB each. Prints the medians against the targets (box click at
// most 0.1 s, folder click at most 0.2 s); exit code 1 when one is missed.
// "--runs N" sets the runs of each figure (5). Run it under a real X display as well:
// "QT_QPA_PLATFORM=xcb xvfb-run -a build/bin/bench_browser".
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "browser/LogBrowser.h"
#include "BenchRuns.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/MainWindowFolder.h"

namespace {
constexpr int kLogs = 10000;
constexpr double kClickTarget = 0.1;
constexpr double kListTarget = 0.2;
constexpr int kFleetKinds[] = {1, 2, 3, 5, 6, 7, 10, 11, 1, 5};  // the kinds a download stores, by share


// Every column of Log_head with a value of its declared type; the identity, kind and date of
// each log come from where(i).
struct LogPlace {
    QString serial, station, user, folder, dates;
    int types;
};

bool storeLogs(const std::function<LogPlace(int)> &where, int count = kLogs)
{
    QSqlDatabase db = Database::connection(gDatabasePath);
    QSqlQuery info(db);
    QStringList columns;
    QStringList declared;
    if (!info.exec(QStringLiteral("PRAGMA table_info(Log_head)")))
        return false;
    while (info.next()) {
        columns << info.value(1).toString();
        declared << info.value(2).toString().toLower();
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("Insert Into Log_head (%1) Values (%2)").arg(columns.join(u','), marks.join(u','))))
        return false;
    DbTransaction tx(db);
    for (int i = 0; i < count; ++i) {
        const LogPlace p = where(i);
        for (int c = 0; c < columns.size(); ++c) {
            const QString &name = columns.at(c);
            QVariant v;
            if (name == QLatin1String("SeqNo"))
                v = i + 1;
            else if (name == QLatin1String("Model"))
                v = QStringLiteral("QM-7T");
            else if (name == QLatin1String("SerialNo"))
                v = p.serial;
            else if (name == QLatin1String("StationID"))
                v = p.station;
            else if (name == QLatin1String("UserID"))
                v = p.user;
            else if (name == QLatin1String("FolderID"))
                v = p.folder;
            else if (name == QLatin1String("Types"))
                v = p.types;
            else if (name == QLatin1String("Names"))
                v = QStringLiteral("LOG%1").arg(i, 5, 10, QLatin1Char('0'));
            else if (name == QLatin1String("Sampling"))
                v = 0;
            else if (declared.at(c) == QLatin1String("date"))
                v = p.dates;
            else if (declared.at(c).startsWith(QLatin1String("varchar")))
                v = QStringLiteral("CH4");
            else if (declared.at(c) == QLatin1String("float"))
                v = 12.5;
            else
                v = 1;
            insert.bindValue(c, v);
        }
        if (!insert.exec())
            return false;
    }
    return tx.commit();
}

QString monthDates(int month, int i)
{
    const int year = 2023 + month / 12;
    return QStringLiteral("%1-%2-%3 10:%4:00")
        .arg(year)
        .arg(month % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'));
}

QString monthFolder(int month)
{
    return QStringLiteral("%1/%2").arg(month % 12 + 1, 2, 10, QLatin1Char('0')).arg(23 + month / 12);
}

// The fleet: each instrument belongs to a station, its users take turns, the logs spread over the
// months and the kinds a download stores.
LogPlace fleetLog(int i)
{
    const int instrument = i % 20;
    const int month = (i / 20) % 24;
    return {QStringLiteral("QM%1").arg(4700 + instrument), QStringLiteral("STATION%1").arg(instrument % 3 + 1),
            QStringLiteral("USER%1").arg((i / 7) % 5 + 1), monthFolder(month), monthDates(month, i),
            kFleetKinds[(i / 3) % 10]};
}

// A fleet of as many instruments as logs, each downloaded once.
LogPlace ownInstrumentLog(int i)
{
    const int month = i % 24;
    return {QStringLiteral("QM%1").arg(100000 + i), QStringLiteral("STATION%1").arg(i % 50 + 1),
            QStringLiteral("USER%1").arg((i / 7) % 200 + 1), monthFolder(month), monthDates(month, i),
            kFleetKinds[(i / 3) % 10]};
}

// One instrument's interval trends of one month.
LogPlace folderLog(int i)
{
    return {QStringLiteral("QM4700"), QStringLiteral("STATION1"), QStringLiteral("USER1"), monthFolder(5),
            monthDates(5, i), 1};
}

// A folder's logs whose name and IDs another program stored at that many characters each.
bool storeLongTexts(int logs, int characters)
{
    if (!storeLogs(folderLog, logs))
        return false;
    QSqlQuery q(Database::connection(gDatabasePath));
    q.prepare(QStringLiteral("Update Log_head Set Names = ?, SerialNo = ?, StationID = ?, UserID = ?"));
    for (const char letter : {'N', 'R', 'S', 'U'})
        q.addBindValue(QString(characters, QLatin1Char(letter)));
    return q.exec();
}

void setBoxes(frmMain &w, int grouping)
{
    const QString path = gDatabasePath;
    gDatabasePath.clear();  // as the settings reader sets them: nothing is rebuilt
    for (int b = 0; b < 3; ++b)
        w.chkLog[size_t(b)]->setChecked(grouping & (1 << b));
    gDatabasePath = path;
}

int countNodes(const QTreeWidgetItem *node)
{
    int n = 1;
    for (int i = 0; i < node->childCount(); ++i)
        n += countNodes(node->child(i));
    return n;
}

QString minuteDates(qint64 minute)
{
    return QDateTime(QDate(2023, 1, 1), QTime(0, 0))
        .addSecs(minute * 60)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

constexpr qint64 kJune = 151 * 24 * 60;  // 2023-06-01, in minutes from the first of the year
constexpr int kPeriodsPerPowerLog = 200;  // the power-on periods one download stores

// A month's snapshot folder: each instrument's snapshots fall inside its power-on periods, whose
// power events are stored as the downloads stored them.
struct SnapshotFolder {
    const char *name;
    int instruments;
    int snapshots;  // of each instrument
    std::vector<qint64> powerOns;  // minutes, alike for every instrument
    qint64 powerOnLength;  // minutes
    std::function<qint64(int)> snapshotAt;  // the minute of an instrument's n-th snapshot
};

std::vector<SnapshotFolder> snapshotFolders()
{
    // One instrument, 10,000 snapshots in June over 1,000 power-on periods of 30 minutes.
    SnapshotFolder one{"a snapshot folder of 10,000 snapshots over 1,000 power-ons", 1, 10000, {}, 30,
                       [](int n) { return kJune + 40 * (n / 10) + 1 + 2 * (n % 10); }};
    for (int k = 0; k < 1000; ++k)
        one.powerOns.push_back(kJune + 40 * k);
    // A fleet's month: 20 instruments, 200 snapshots each in June, a year of power-ons (two a day).
    SnapshotFolder fleet{"a fleet's month (20 instruments x 200 snapshots, a year of power events)", 20, 200, {}, 300,
                         [](int n) { return kJune + 1440 * ((n / 2) % 30) + 420 + 360 * (n % 2) + 1 + n % 250; }};
    for (int day = 0; day < 365; ++day)
        for (int p = 0; p < 2; ++p)
            fleet.powerOns.push_back(1440 * day + 420 + 360 * p);
    return {one, fleet};
}

bool storeSnapshotFolder(const SnapshotFolder &f)
{
    const int snapshotLogs = f.instruments * f.snapshots;
    const int powerLogsEach = int((f.powerOns.size() + kPeriodsPerPowerLog - 1) / kPeriodsPerPowerLog);
    const auto serial = [&f](int i) { return QStringLiteral("QM%1").arg(4700 + i % f.instruments); };
    const auto where = [&](int i) -> LogPlace {
        if (i < snapshotLogs)
            return {serial(i), QStringLiteral("STATION1"), QStringLiteral("USER1"), monthFolder(5),
                    minuteDates(f.snapshotAt(i / f.instruments)), 11};
        return {serial(i - snapshotLogs), QStringLiteral("STATION1"), QStringLiteral("USER1"), monthFolder(5),
                minuteDates(f.powerOns.front()), 7};
    };
    if (!storeLogs(where, snapshotLogs + f.instruments * powerLogsEach))
        return false;
    QSqlDatabase db = Database::connection(gDatabasePath);
    QSqlQuery insert(db);
    if (!insert.prepare(
            QStringLiteral("Insert Into Power_Event (RelNo, LogCnt, Dates, Power_Type) Values (?, ?, ?, ?)")))
        return false;
    DbTransaction tx(db);
    for (int h = 0; h < f.instruments * powerLogsEach; ++h) {
        const size_t first = size_t(h / f.instruments) * kPeriodsPerPowerLog;
        for (size_t k = first; k < std::min(f.powerOns.size(), first + kPeriodsPerPowerLog); ++k)
            for (const bool on : {true, false}) {
                insert.bindValue(0, snapshotLogs + h + 1);
                insert.bindValue(1, int(k));
                insert.bindValue(2, minuteDates(f.powerOns[k] + (on ? 0 : f.powerOnLength)));
                insert.bindValue(3, DbBool(on));
                if (!insert.exec())
                    return false;
            }
    }
    return tx.commit();
}

// A user's pause between two clicks: what the program leaves for idle time (the old tree's nodes
// freed a few at a time) is done.
void settle()
{
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A click as the user makes it: pressed and released on the widget at that point, then what it
// changed laid out and painted.
void clickAndPaint(QWidget *widget, const QPoint &at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// The press on a grouping box lands on its square.
void clickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    clickAndPaint(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

QString groupingName(int grouping)
{
    const QString name = QStringLiteral("%1%2%3")
                             .arg(grouping & 1 ? "serial " : "", grouping & 2 ? "station " : "",
                                  grouping & 4 ? "user " : "")
                             .trimmed();
    return name.isEmpty() ? QStringLiteral("no box") : name;
}

// A click on a grouping box of a fresh program folder's logs, ending in each of the eight
// groupings, from the press until the page is painted: the tree, the list of its first root and
// the pane on the list's first row. Each is a click on the "User ID" box, which ticks or unticks it
// beside the other two boxes as they stand; false when a median misses the target.
bool timeBoxClicks(const QString &folder, const char *fleet, int logs, int runs,
                   const std::function<LogPlace(int)> &where)
{
    std::unique_ptr<frmMain> w = TestSupport::loadedMainWindow(folder);
    if (!w || !storeLogs(where, logs)) {
        std::fprintf(stderr, "cannot prepare the fleet's database\n");
        return false;
    }
    w->ShowPage(2);
    LogBrowser *browser = w->findChild<LogBrowser *>();
    QCheckBox *userBox = w->chkLog[2];
    std::printf("a grouping box's click on %d logs (%s), to the painted page, median and range of %d runs:\n",
                logs, fleet, runs);
    bool met = true;
    // A box ticked groups the rows read last; after a store or a deletion they are read again.
    const auto timeGrouping = [&](int grouping, bool dataChanged) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            setBoxes(*w, grouping ^ 4);
            browser->chkLog_Click(0);  // the page as it stands before the click
            settle();
            if (dataChanged)
                QSqlQuery(Database::connection(gDatabasePath))
                    .exec(QStringLiteral("Update Log_head Set Names = Names Where SeqNo = 1"));
            QElapsedTimer t;
            t.start();
            clickBox(userBox);
            times.push_back(double(t.nsecsElapsed()) / 1e9);
        }
        int nodes = 0;
        for (int i = 0; i < w->tvwLog->topLevelItemCount(); ++i)
            nodes += countNodes(w->tvwLog->topLevelItem(i));
        QString name = groupingName(grouping);
        if (dataChanged)
            name += QStringLiteral(", data changed");
        const double m = BenchRuns::median(times);
        met = met && m <= kClickTarget;
        std::printf("  %-36s %6d nodes made %6d rows listed  %8.4f s  (%.4f-%.4f)  (target %.1f s) %s\n",
                    qPrintable(name), nodes, w->lvwLog->topLevelItemCount(), m,
                    *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                    kClickTarget, m <= kClickTarget ? "met" : "MISSED");
    };
    for (int grouping = 0; grouping < 8; ++grouping)
        timeGrouping(grouping, false);
    timeGrouping(7, true);
    w->closeWithoutQuestion();
    Database::closeAll();
    return met;
}

// A click on a kind folder of June in a fresh program folder whose database store() fills, coming
// from its month folder, until the list and the pane on its first row are painted; false when its
// median misses the target.
bool clickFolder(const QString &folder, const QString &name, const QString &kindLetter, int runs,
                 const std::function<bool()> &store)
{
    std::unique_ptr<frmMain> w = TestSupport::loadedMainWindow(folder);
    if (!w || !store()) {
        std::fprintf(stderr, "cannot prepare the database of %s\n", qPrintable(name));
        return false;
    }
    w->ShowPage(2);
    LogBrowser *browser = w->findChild<LogBrowser *>();
    setBoxes(*w, 0);
    w->NewDataFlag = true;
    browser->BuildLogTree();
    QTreeWidget *tree = w->tvwLog;
    QTreeWidgetItem *month = browser->NodeOfKey(QStringLiteral("1.") + monthFolder(5) + QStringLiteral(" M"));
    QTreeWidgetItem *kind = browser->NodeOfKey(QStringLiteral("1.") + monthFolder(5) + kindLetter);
    if (!month || !kind) {
        std::fprintf(stderr, "no folder of %s\n", qPrintable(name));
        return false;
    }
    month->setExpanded(true);
    tree->scrollToItem(kind);
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        clickAndPaint(tree->viewport(), tree->visualItemRect(month).center());
        settle();
        QElapsedTimer t;
        t.start();
        clickAndPaint(tree->viewport(), tree->visualItemRect(kind).center());
        times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    const double m = BenchRuns::median(times);
    std::printf("click on %s: %d rows, list and pane painted  %8.4f s  (%.4f-%.4f)  (target %.1f s) %s\n",
                qPrintable(name), w->lvwLog->topLevelItemCount(), m, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), kListTarget, m <= kListTarget ? "met" : "MISSED");
    w->closeWithoutQuestion();
    Database::closeAll();
    return m <= kListTarget;
}
}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = BenchRuns::runs(argc, argv, 5);
    SetResLanguage(ResLanguage::English);
    Dialogs::setScripted(true);
    QTemporaryDir dir;
    bool met = true;

    met = timeBoxClicks(dir.path(), "20 instruments, 3 stations, 5 users, 24 months", kLogs, runs, fleetLog) && met;
    // A real fleet: every log from an instrument of its own; the times grow in proportion to the logs.
    for (const int logs : {2500, kLogs})
        met = timeBoxClicks(dir.path(), "as many instruments, 50 stations, 200 users, 24 months", logs, runs,
                            ownInstrumentLog)
              && met;
    met = clickFolder(dir.path(), QStringLiteral("a folder of %1 logs").arg(kLogs), QStringLiteral(" I"), runs,
                      [] { return storeLogs(folderLog); })
          && met;
    for (const SnapshotFolder &f : snapshotFolders())
        met = clickFolder(dir.path(), QLatin1String(f.name), QStringLiteral(" O"), runs,
                          [&f] { return storeSnapshotFolder(f); })
              && met;
    // Names and IDs of any length show cut: the list fills as fast as one of short texts.
    for (const int characters : {1024, 1024 * 1024, 10 * 1024 * 1024})
        met = clickFolder(dir.path(), QStringLiteral("a folder of 10 logs, name and IDs of %1 characters").arg(characters),
                          QStringLiteral(" I"), runs, [characters] { return storeLongTexts(10, characters); })
              && met;
    return met ? 0 : 1;
}
