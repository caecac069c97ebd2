// The instrument's memory is cleared only when what the program stored is there: runs of the whole
// program in automatic mode against the simulator, with the removal of the data chosen, after a
// first run stored the image and something was then damaged, and with images that hold a fault.
// Each case shows what is stored, what the serial log (the on-screen log's twin) says, and whether
// the instrument received the clear command ("XC,W,").
#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "imagebuilder/ImageScenarios.h"
#include "logs/trend/modTrendFile.h"
#include "support/AutoRun.h"
#include "support/AutomaticRuns.h"
#include "support/EnglishWords.h"
#include "support/FullDisk.h"
#include "support/InterfaceLanguage.h"
#include "support/StoredIntervalTrend.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

using TestSupport::killAtWrite;
using TestSupport::kStoreAndClear;
using TestSupport::kStoreOnly;
using TestSupport::runAgainClearing;
using TestSupport::runAutomaticOnce;
using TestSupport::setDataLocation;

namespace {
// The trend files under the data folder, each with its size.
QMap<QString, qint64> trendFiles(const QString &dataFolder)
{
    QMap<QString, qint64> files;
    QDirIterator it(dataFolder, {QStringLiteral("*.Dat")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, it.fileInfo().size());
    }
    return files;
}

// The trend files under the data folder, each with its bytes.
QMap<QString, QByteArray> trendFileBytes(const QString &dataFolder)
{
    QMap<QString, QByteArray> files;
    for (const QString &path : trendFiles(dataFolder).keys()) {
        QFile f(path);
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

// The storable logs with every trend log but the bar holes under its name followed by "(2)".
QJsonObject underSecondNames(const QJsonObject &expected)
{
    QJsonObject logs = TestSupport::storableLogs(expected);
    for (const QString &kind : {QStringLiteral("interval"), QStringLiteral("alarm")}) {
        QJsonArray trends = logs.value(kind).toArray();
        for (qsizetype i = 0; i < trends.size(); ++i) {
            QJsonObject log = trends.at(i).toObject();
            if (log.value(QStringLiteral("Types")).toInt() == 9)
                continue;
            log.insert(QStringLiteral("Names"), log.value(QStringLiteral("Names")).toString() + QStringLiteral("(2)"));
            trends.replace(i, log);
        }
        logs.insert(kind, trends);
    }
    return logs;
}

// The program's database moved to path, with the journal a cut store left beside it.
bool moveAside(const AutoRun &run, const QString &path)
{
    const QString journal = run.file(QStringLiteral("QM7T.mdb-journal"));
    return QFile::rename(run.file(QStringLiteral("QM7T.mdb")), path)
           && (!QFile::exists(journal) || QFile::rename(journal, path + QStringLiteral("-journal")));
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestStoredWhole : public QObject {
    Q_OBJECT
private slots:
    void damageFoundBeforeTheClear_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("an emptied trend file") << QStringLiteral("emptied");
        QTest::newRow("a trend file cut by 4 bytes") << QStringLiteral("cut");
        QTest::newRow("a trend file zeroed within, its size kept") << QStringLiteral("zeroed");
    }
    // A first run stores the image without clearing; then a trend file is damaged, as a power cut or
    // a bad disk leaves it. The second run, told to clear, must not take the damage for "stored
    // already": the trend file is stored again from the image, and the instrument is cleared. (A
    // damaged database is said at start, and nothing is downloaded into it.)
    void damageFoundBeforeTheClear()
    {
        QFETCH(QString, damage);
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        QCOMPARE(run.program.exitCode(), 0);
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        const QJsonObject storable = TestSupport::storableLogs(run.expected);
        QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));

        const QString trend = TestSupport::storedIntervalTrend(run.file(QStringLiteral("QM7T.mdb"))).path;
        QFile file(trend);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        QVERIFY(whole.size() >= 4 * TrendFileLayout::RecordSize);
        if (damage == QLatin1String("zeroed"))
            QVERIFY(file.seek(whole.size() / 4) && file.write(QByteArray(whole.size() / 4, '\0')) == whole.size() / 4);
        else
            QVERIFY(file.resize(damage == QLatin1String("emptied") ? 0 : whole.size() - 4));
        file.close();

        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == whole);
        QVERIFY2(log.contains(QLatin1String("stored again from the instrument's memory")), qPrintable(log));
        QVERIFY(log.contains(QDir::toNativeSeparators(trend)));
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
    }

    // A stored trend file found damaged is to be stored again from the instrument's memory, but the
    // disk has no room for the copy kept of it: the step fails and says why it was replacing the file
    // and that the disk is full, whole and in the interface language; the file stays as it was, no
    // part of a copy is left, and the instrument keeps its data.
    void aReplacedFileWhoseCopyMeetsAFullDisk_data() { TestSupport::addLanguageRows(); }
    void aReplacedFileWhoseCopyMeetsAFullDisk()
    {
        QFETCH(bool, japanese);
        FullDisk disk(16 * 1024);
        if (!disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        AutoRun run;
        // an interval trend over the whole of its ring, a file of some hundred kilobytes
        QVERIFY(run.prepare(kStoreOnly, QStringLiteral("download-full")));
        QVERIFY(setDataLocation(run, disk.path()));
        QVERIFY2(runAutomaticOnce(run, japanese), qPrintable(run.serialLog()));
        const QString db = disk.filePath(QStringLiteral("QM7T.mdb"));
        const auto [trend, damaged] = TestSupport::damageStoredIntervalTrend(db);
        // Room for the start (its lock file, its check that the database takes a write), the parse of
        // the interval trends and the store's mark: the copy fills the disk part-way.
        constexpr qint64 room = 32 * 1024;
        QVERIFY(damaged.size() > 4 * room);
        disk.fillLeaving(TestSupport::intervalKindRoom(db) + room);

        // the next download, told to clear the instrument, into the same data folder
        QVERIFY(run.setMode(kStoreAndClear) && setDataLocation(run, disk.path()));
        QVERIFY(run.restartSimulator(QStringLiteral("second.txt")));
        QVERIFY(runAutomaticOnce(run, japanese));
        const std::optional<QString> log = TestSupport::runLogText(run, japanese);
        QVERIFY(log);
        const TestSupport::InterfaceLanguage language(japanese);
        const QString path = QDir::toNativeSeparators(trend);
        const QString said = GetResText(30870, {GetResText(30470, {path}), path + QStringLiteral(": ") + disk.reason()});
        QVERIFY2(log->contains(said), qPrintable(*log));
        if (japanese)
            QCOMPARE(TestSupport::englishLines(*log), QStringList());
        QVERIFY(fileBytes(trend) == damaged);
        QCOMPARE(TestSupport::keptTrendCopies(trend), QStringList());
        QVERIFY(!run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
    }

    void aStoreUndoneAfterTheCopyPutsTheFileBack_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("a trend file damaged within") << false;
        QTest::newRow("a trend file gone") << true;
    }
    // The store of a download that replaced a damaged trend file (or put one where its row's file was
    // gone) is undone after the file's copy was made (SQLite undoes it whole: here a rule of the
    // database refuses a row of a later kind). Nothing of the download is stored, files included: the
    // replaced file is back at its name byte for byte (or no file is there again), no copy of it is
    // left, the log never says it was stored again, and the instrument keeps its data. Once the rule
    // is gone, the next download stores it again, says so and keeps the copy.
    void aStoreUndoneAfterTheCopyPutsTheFileBack()
    {
        QFETCH(bool, gone);
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        const QByteArray whole = TestSupport::storedIntervalTrend(db).bytes;
        const auto [trend, damaged] = TestSupport::damageStoredIntervalTrend(db);
        QVERIFY(!trend.isEmpty() && (!gone || QFile::remove(trend)));
        const auto change = [&](const QStringList &statements) {
            bool done = false;
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rule"));
                c.setDatabaseName(db);
                done = c.open();
                for (const QString &sql : statements)
                    done = done && QSqlQuery(c).exec(sql);
                c.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("rule"));
            return done;
        };
        // the alarm events are stored again after the interval trends, and each undoes the whole store
        QVERIFY(change({QStringLiteral("Delete From Alarm_Event"),
                        QStringLiteral("Create Trigger UndoTheStore After Insert On Alarm_Event"
                                       " Begin Select Raise(Rollback, 'the store is undone'); End")}));

        QVERIFY(runAgainClearing(run));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(GetResText(30704)), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String("stored again")), qPrintable(log));
        // every other kind fails with that reason: the one stored before, which waited for the commit,
        // and those not begun once the store was undone
        for (const int failLine : {5526, 5532, 5580, 30726, 5586, 5596, 30722}) {
            const qsizetype at = log.indexOf(GetResText(failLine));
            QVERIFY2(at >= 0 && log.mid(at, 300).contains(GetResText(30704)), qPrintable(GetResText(failLine)));
        }
        QCOMPARE(QFile::exists(trend), !gone);
        QVERIFY(gone || fileBytes(trend) == damaged);
        QCOMPARE(TestSupport::keptTrendCopies(trend), QStringList());
        QVERIFY(!QFile::exists(run.file(QStringLiteral("Data/Storing"))));
        QVERIFY(!run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));

        QVERIFY(change({QStringLiteral("Drop Trigger UndoTheStore")}));
        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        QVERIFY(fileBytes(trend) == whole);
        const QStringList kept = TestSupport::keptTrendCopies(trend);
        QCOMPARE(kept.size(), gone ? 0 : 1);
        const QString path = QDir::toNativeSeparators(trend);
        QString said = GetResText(30354, {path + QStringLiteral(": No such file or directory")});
        if (!gone) {
            const QString copy = QFileInfo(trend).dir().filePath(kept.first());
            QVERIFY(fileBytes(copy) == damaged);
            said = GetResText(30372, {GetResText(30470, {path}), QDir::toNativeSeparators(copy)});
        }
        QVERIFY2(run.serialLog().contains(said), qPrintable(run.serialLog()));
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
    }

    void aRefusedRecordKeepsTheInstrumentsData_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("finished");  // the step's serial-log lines
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QVariantList>("refusalArgs");  // of an event block, the kind's text first
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true}) {
            const char *language = japanese ? "Japanese" : "English";
            QTest::addRow("an alarm-event block, %s", language)
                << QStringLiteral("download-events-refused-block") << 5573 << 5575 << 30402
                << QVariantList{5627, 328192} << japanese;
            QTest::addRow("an alarm event that names no channel, %s", language)
                << QStringLiteral("download-events-no-channel") << 5573 << 5575 << 30702
                << QVariantList{5627, 328192, 2, 10} << japanese;
            QTest::addRow("an interval trend header, %s", language)
                << QStringLiteral("download-interval-refused-header") << 5525 << 5527 << 30700
                << QVariantList{254464} << japanese;
            QTest::addRow("a history block, %s", language) << QStringLiteral("download-histories-refused-block")
                                                           << 30725 << 30727 << 30417 << QVariantList{459008}
                                                           << japanese;
            QTest::addRow("a snapshot page, %s", language) << QStringLiteral("download-snapshots-refused-page")
                                                           << 30721 << 30723 << 30419 << QVariantList{5}
                                                           << japanese;
        }
    }
    // A refused block, page or log fails its step with one line that names it in the interface
    // language, on the screen and in the serial log; every other log is stored, and the instrument
    // keeps its data. A Japanese serial log holds no English line.
    void aRefusedRecordKeepsTheInstrumentsData()
    {
        QFETCH(QString, scenario);
        QFETCH(int, finished);
        QFETCH(int, failed);
        QFETCH(int, refusal);
        QFETCH(QVariantList, refusalArgs);
        QFETCH(bool, japanese);
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, scenario));
        QVERIFY2(runAutomaticOnce(run, japanese), qPrintable(run.serialLog()));
        // the Japanese interface writes its log in code page 932
        const std::optional<QString> runLog = TestSupport::runLogText(run, japanese);
        QVERIFY(runLog);
        const QString log = *runLog;
        const TestSupport::InterfaceLanguage language(japanese);
        if (refusal == 30402 || refusal == 30702)
            refusalArgs[0] = GetResText(refusalArgs[0].toInt());  // the kind as the user knows it
        const QString refused = GetResText(refusal, refusalArgs);
        const auto line = [](int id) { return GetResText(id).section(QStringLiteral("---. "), 0, 0); };
        QVERIFY2(log.count(refused) == 1, qPrintable(log));
        if (japanese)
            QCOMPARE(TestSupport::englishLines(log), QStringList());
        QVERIFY2(log.contains(line(failed)), qPrintable(log));
        QVERIFY(!log.contains(line(finished)));
        QVERIFY(log.contains(line(5511)));
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
    }

    void aDiskThatFillsInTheStoreKeepsNothingOfIt_data()
    {
        QTest::addColumn<int>("kilobytes");
        QTest::addColumn<bool>("japanese");
        // where the disk fills: early (in the trends' files and rows) or late (in the event rows)
        for (const bool japanese : {false, true}) {
            const char *language = japanese ? "Japanese" : "English";
            QTest::addRow("a 300 KB disk, %s", language) << 300 << japanese;
            QTest::addRow("a 500 KB disk, %s", language) << 500 << japanese;
        }
    }
    // The disk fills while a download stores its logs: SQLite then undoes the whole store itself.
    // Nothing of it may land afterwards, one log half, the failure is said once, naming the database
    // with its whole path in the interface language, and the instrument keeps its data; once there
    // is room, the next download stores every log whole.
    void aDiskThatFillsInTheStoreKeepsNothingOfIt()
    {
        QFETCH(int, kilobytes);
        QFETCH(bool, japanese);
        FullDisk disk(kilobytes);
        if (!disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-full")));
        QVERIFY(setDataLocation(run, disk.path()));
        QVERIFY2(runAutomaticOnce(run, japanese), qPrintable(run.serialLog()));
        const QString db = disk.filePath(QStringLiteral("QM7T.mdb"));
        const std::optional<QString> runLog = TestSupport::runLogText(run, japanese);
        QVERIFY(runLog);
        const QString log = *runLog;
        const TestSupport::InterfaceLanguage language(japanese);
        QVERIFY2(log.contains(GetResText(5511).section(QStringLiteral("---. "), 0, 0)), qPrintable(log));
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), TestSupport::nothingStored(run.expected));
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        QVERIFY2(!log.contains(QLatin1String("no such savepoint")) && !log.contains(QLatin1String("no transaction")),
                 qPrintable(log));
        // named with its whole path: the data folder is on a disk of its own
        QVERIFY2(log.count(FileFailureText(db, ENOSPC)) == 1, qPrintable(log));

        QVERIFY(disk.resize(64 * 1024));
        QVERIFY(run.restartSimulator(QStringLiteral("second.txt")));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        QVERIFY2(run.serialLog().contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(run.serialLog()));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), TestSupport::storableLogs(run.expected));
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
    }

    // A download stores every log; its database is moved aside, as the start-up message advises for
    // one it cannot open. The next download, into a new database, is killed while it stores and leaves
    // its mark, and its database is moved aside too. The start after must not take the files of the
    // first database's logs for leftovers of the cut store.
    void aCutStoreRemovesNoFileOfAnEarlierOne()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly, QStringLiteral("download-full")));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString data = run.file(QStringLiteral("Data"));
        const QMap<QString, qint64> stored = trendFiles(data);
        QVERIFY(!stored.isEmpty());
        const QString first = run.file(QStringLiteral("QM7T first.mdb"));
        QVERIFY(moveAside(run, first));

        // a store of every log anew, long enough to be cut
        QVERIFY(run.restartSimulator(QStringLiteral("second.txt")));
        const QString mark = run.file(QStringLiteral("Data/Storing"));
        QVERIFY(killAtWrite(run, mark));  // cut as it names the first file it puts in place
        QVERIFY(QFile::exists(mark));
        // A kill after the commit began may have left the cut store's rows in the database moved aside
        // next: the files it put in place are then kept for it. Before, they are leftovers.
        QMap<QString, qint64> expected = stored;
        QFile marked(mark);
        QVERIFY(marked.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = marked.readAll().split('\n');
        if (std::any_of(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("-- commit"); }))
            for (const QByteArray &line : lines)
                if (const QString path = QDir(data).filePath(QString::fromUtf8(line)); line.endsWith(".Dat"))
                    expected.insert(path, QFileInfo(path).size());
        QVERIFY(moveAside(run, run.file(QStringLiteral("QM7T cut.mdb"))));

        QVERIFY(run.setMode(QStringLiteral("False\tFalse\tFalse")));
        run.startProgram();
        QVERIFY(run.program.waitForStarted(-1));
        QVERIFY(TestSupport::waitWhileWorking(
            [&] { return !QFile::exists(mark) || run.program.state() == QProcess::NotRunning; }, run.workFiles()));
        run.program.kill();
        QVERIFY(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()));
        QVERIFY(!QFile::exists(mark));
        QCOMPARE(trendFiles(data), expected);
        QCOMPARE(TestSupport::storedLogs(first, run.expected), TestSupport::storableLogs(run.expected));
    }

    // A memory whose every area is in use (thousands of events of one instrument, dozens of trends,
    // every history block and snapshot page) is stored whole; downloaded again, nothing of it is
    // stored twice, and the instrument is then cleared.
    void aFullMemoryIsStoredWholeAndOnce()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly, QStringLiteral("memory-full")));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        const QJsonObject storable = TestSupport::storableLogs(run.expected);
        QCOMPARE(storable.value(QStringLiteral("alarmEvents")).toArray().size(), 9216);
        QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        const QMap<QString, qint64> files = trendFiles(run.file(QStringLiteral("Data")));
        QCOMPARE(files.size(), 33 + 4 + 9);

        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
        QCOMPARE(trendFiles(run.file(QStringLiteral("Data"))), files);
    }

    // A download stores every log; its database is moved aside, as the start-up message advises for one
    // it cannot open. The next download, of the same logs with other readings, into a new database,
    // writes over none of the first one's files: its logs take names of their own, and the first
    // database still reads its logs' own readings. The bar hole's readings are the same in both
    // images: its file is its own, and its log takes it.
    void aDownloadBesideADatabaseMovedAsideWritesOverNoFile()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString data = run.file(QStringLiteral("Data"));
        const QMap<QString, QByteArray> stored = trendFileBytes(data);
        QCOMPARE(stored.size(), 5);  // an interval trend, a bar hole and three alarm trends
        const QJsonObject firstExpected = run.expected;
        const QString first = run.file(QStringLiteral("QM7T first.mdb"));
        QVERIFY(moveAside(run, first));

        MemoryImage image;
        run.expected = FindImageScenario(QStringLiteral("download-other-readings"))->build(image);
        QVERIFY(image.save(run.file(QStringLiteral("image.dat"))));
        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));

        const QMap<QString, QByteArray> now = trendFileBytes(data);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(now.size(), 9);
        QCOMPARE(TestSupport::storedLogs(first, firstExpected), TestSupport::storableLogs(firstExpected));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 underSecondNames(run.expected));
    }

    // A download stores every log; its database is moved aside and the same image is downloaded into
    // a new one beside the data folder kept. A file at a log's name that holds the log's own readings
    // is that log's file: the log takes its name and the file as it is. One whose readings differ is
    // another log's: it stays as it was and the log takes a name of its own.
    void aDownloadBesideItsOwnFilesTakesThem_data()
    {
        QTest::addColumn<bool>("oneDiffers");
        QTest::newRow("the same files") << false;
        QTest::newRow("one file differs") << true;
    }
    void aDownloadBesideItsOwnFilesTakesThem()
    {
        QFETCH(bool, oneDiffers);
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString data = run.file(QStringLiteral("Data"));
        QMap<QString, QByteArray> stored = trendFileBytes(data);
        QCOMPARE(stored.size(), 5);  // an interval trend, a bar hole and three alarm trends
        const QString first = run.file(QStringLiteral("QM7T first.mdb"));
        QVERIFY(moveAside(run, first));
        // the first alarm trend's file with one reading changed
        QJsonObject expected = TestSupport::storableLogs(run.expected);
        QString changed, second;
        if (oneDiffers) {
            QJsonArray alarms = expected.value(QStringLiteral("alarm")).toArray();
            QJsonObject alarm = alarms.at(0).toObject();
            const QString names = alarm.value(QStringLiteral("Names")).toString();
            const QString folder = alarm.value(QStringLiteral("FolderID")).toString();
            changed = QStringLiteral("%1/%2/%3/").arg(data, folder.right(2), folder.left(2));
            second = changed + SanitizeFileName(names + QStringLiteral("(2)")) + QStringLiteral(".Dat");
            changed += SanitizeFileName(names) + QStringLiteral(".Dat");
            QVERIFY2(stored.contains(changed), qPrintable(changed));
            stored[changed][40] = char(stored[changed][40] ^ 0x55);
            QFile file(changed);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(stored[changed]) == stored[changed].size());
            file.close();
            alarm.insert(QStringLiteral("Names"), names + QStringLiteral("(2)"));
            alarms.replace(0, alarm);
            expected.insert(QStringLiteral("alarm"), alarms);
        }

        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), expected);
        // the changed file is the first database's alone
        QCOMPARE(TestSupport::strayTrendFiles(db),
                 oneDiffers ? QStringList{QDir(data).relativeFilePath(changed)} : QStringList());
        const QMap<QString, QByteArray> now = trendFileBytes(data);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(now.size(), oneDiffers ? 6 : 5);
        if (oneDiffers)
            QCOMPARE(now.value(second).size(), stored[changed].size());
        // the database moved aside still reads its logs, the changed one aside
        QJsonObject firstExpected = TestSupport::storableLogs(run.expected);
        QJsonObject firstStored = TestSupport::storedLogs(first, run.expected);
        if (oneDiffers) {
            firstExpected.remove(QStringLiteral("alarm"));
            firstStored.remove(QStringLiteral("alarm"));
        }
        QCOMPARE(firstStored, firstExpected);
    }

    // The mark of a store cut short is a file like any other: a line that names anything but a trend
    // file the store can have made (the database, a file outside the data folder, a path that leaves
    // it, a file of a folder linked from elsewhere) removes nothing. The next start removes only the
    // trend file it names that no row names, and the download stores and clears as always.
    void aMarkNamingFilesOutsideTheDataFolderRemovesNothing()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString data = run.file(QStringLiteral("Data"));
        QMap<QString, QByteArray> files = trendFileBytes(data);
        // a month folder that is a link to a folder outside
        QVERIFY(QDir().mkpath(run.file(QStringLiteral("elsewhere"))) && QDir().mkpath(run.file(QStringLiteral("Data/99"))));
        QVERIFY(QFile::link(run.file(QStringLiteral("elsewhere")), run.file(QStringLiteral("Data/99/01"))));
        const QStringList kept{run.file(QStringLiteral("QM7T.mdb")), run.file(QStringLiteral("outside.Dat")),
                               run.file(QStringLiteral("elsewhere/x.Dat")), run.file(QStringLiteral("Data/loose.Dat")),
                               run.file(QStringLiteral("Data/24/03/notes.txt"))};
        const QString leftover = run.file(QStringLiteral("Data/24/03/iv09090000_SN0042.Dat"));
        for (const QString &path : kept.mid(1) + QStringList{leftover}) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::WriteOnly) && f.write(QByteArray(64, '\x11')) == 64, qPrintable(path));
        }
        files.insert(kept.at(3), QByteArray(64, '\x11'));
        QFile mark(run.file(QStringLiteral("Data/Storing")));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        const QByteArray lines = "../QM7T.mdb\n" + QFile::encodeName(kept.at(1)) + "\n../outside.Dat\n"
                                 "24/03/../../../outside.Dat\n99/01/x.Dat\nloose.Dat\n24/03/notes.txt\n"
                                 "24/03/iv09090000_SN0042.Dat\n";
        QVERIFY(mark.write(lines) == lines.size());
        mark.close();

        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
        for (const QString &path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(!mark.exists());
        QCOMPARE(trendFileBytes(data), files);
        QCOMPARE(TestSupport::storedLogs(kept.first(), run.expected), TestSupport::storableLogs(run.expected));
    }

    // An alarm trend whose record number names another block is stored with that block's samples and
    // said; nothing is lost, so the instrument is cleared.
    void anAlarmTrendNamingAnotherBlockIsSaid()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreAndClear, QStringLiteral("download-alarm-other-block")));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        const QString said = GetResText(30353, {QStringLiteral("al02120000_SN0042"), 1, 2});
        QVERIFY2(log.contains(said), qPrintable(log));
        QVERIFY(log.contains(QLatin1String("---Alarm Trend Download Finished---")));
        QVERIFY(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")));
        QVERIFY(run.received().contains(QLatin1String("XC,W,")));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
    }
};

QTEST_MAIN(TestStoredWhole)
#include "tst_storedwhole.moc"
