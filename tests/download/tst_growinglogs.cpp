// Trend logs the instrument goes on writing between downloads, and stored rows that no longer fit the
// instrument's logs: runs of the whole program in automatic mode against the simulator, a first run
// storing without clearing, the next run told to clear. Each case shows what is stored, what the
// serial log (the on-screen log's twin) says, and whether the instrument received the clear command.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "core/ResourceStrings.h"
#include "logs/trend/modTrendFile.h"
#include "support/AutoRun.h"
#include "support/AutomaticRuns.h"
#include "support/EnglishWords.h"
#include "support/FullDisk.h"
#include "support/InterfaceLanguage.h"
#include "support/StoredIntervalTrend.h"
#include "support/StoredLogs.h"
#include "support/WorkProgress.h"

using TestSupport::nextImage;
using TestSupport::kStoreAndClear;
using TestSupport::kStoreOnly;
using TestSupport::runAgainClearing;
using TestSupport::runAutomaticOnce;
using TestSupport::serialLogText;
using TestSupport::storedIntervalTrend;
using TestSupport::StoredIntervalTrend;

namespace {
bool cleared(const AutoRun &run)
{
    return run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,"));
}

bool execute(const QString &databasePath, const QString &sql, const QVariantList &binds)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(databasePath);
        QSqlQuery q(db);
        if (db.open() && q.prepare(sql)) {
            for (const QVariant &bind : binds)
                q.addBindValue(bind);
            done = q.exec() && q.numRowsAffected() > 0;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    return done;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether slot (channel 1 to 6) of record n (from 1) of trend file bytes was never written.
bool neverWritten(const QByteArray &bytes, int n, int channel)
{
    return bytes.mid((n - 1) * TrendFileLayout::RecordSize + 4 + channel * 4, 4) == QByteArray(4, '\0');
}
}  // namespace

class TestGrowingLogs : public QObject {
    Q_OBJECT
private slots:
    // The same uneven log, but a CH4 run it had already written when it was stored reads otherwise in
    // the instrument now: it is not the log stored. Its step fails and names its file, nothing of it is
    // stored again, and the instrument keeps its data.
    void anUnevenLogWhoseStoredReadingsDifferIsRefused()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly, QStringLiteral("download-logging-uneven")));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        const StoredIntervalTrend first = storedIntervalTrend(db);
        QVERIFY(!first.bytes.isEmpty());

        QVERIFY(nextImage(run, QStringLiteral("download-logged-on-uneven-other-readings")));
        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = TestSupport::runLogText(run).value_or(QString());
        QVERIFY2(!cleared(run), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Failed Finished---")), qPrintable(log));
        QVERIFY2(log.contains(QDir::toNativeSeparators(first.path) + QLatin1Char(':')), qPrintable(log));
        QVERIFY2(log.contains(GetResText(30708, {QString()}).mid(2)), qPrintable(log));
        const StoredIntervalTrend kept = storedIntervalTrend(db);
        QCOMPARE(kept.seqNo, first.seqNo);
        QCOMPARE(kept.head, first.head);
        QCOMPARE(kept.events, first.events);
        QVERIFY(kept.bytes == first.bytes);
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
    }

    void aGrownLogWhoseStoreIsUndoneIsSaidKeptAsItWas_data() { TestSupport::addLanguageRows(); }
    // A log the instrument wrote on is brought up to date within a download whose store is then undone
    // (the disk fills in the thousands of event rows after it). The serial log does not say the log
    // was brought up to date: it says, in the interface language, that the stored log was kept as it
    // was; and so it is, and the instrument keeps its data.
    void aGrownLogWhoseStoreIsUndoneIsSaidKeptAsItWas()
    {
        QFETCH(bool, japanese);
        FullDisk disk(4096);
        if (!disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly, QStringLiteral("download-logging")));
        QVERIFY(TestSupport::setDataLocation(run, disk.path()));
        QVERIFY2(runAutomaticOnce(run, japanese), qPrintable(run.serialLog()));
        const QString db = disk.filePath(QStringLiteral("QM7T.mdb"));
        const StoredIntervalTrend first = storedIntervalTrend(db);
        QVERIFY(!first.bytes.isEmpty());

        QVERIFY(nextImage(run, QStringLiteral("download-logged-on-events-full")));
        QVERIFY(run.setMode(kStoreAndClear) && TestSupport::setDataLocation(run, disk.path()));
        QVERIFY(run.restartSimulator(QStringLiteral("second.txt")));
        // room for the trends' files and rows, not for the thousands of event rows
        QVERIFY(disk.resize(int(QFileInfo(db).size() / 1024) + 320));
        QVERIFY2(runAutomaticOnce(run, japanese), qPrintable(run.serialLog()));
        const QString log = serialLogText(run, japanese);
        QVERIFY2(!cleared(run), qPrintable(log));
        const StoredIntervalTrend kept = storedIntervalTrend(db);
        QCOMPARE(kept.head, first.head);
        QCOMPARE(kept.events, first.events);
        QVERIFY(kept.bytes == first.bytes);

        const TestSupport::InterfaceLanguage language(japanese);
        const QString path = QDir::toNativeSeparators(first.path);
        QVERIFY2(!log.contains(GetResText(30356, {path, 5, 9})), qPrintable(log));
        QVERIFY2(log.count(GetResText(30366, {path, 5, 9})) == 1, qPrintable(log));
        if (japanese)
            QCOMPARE(TestSupport::englishLines(log), QStringList());
    }

    // A stored row whose FolderID was edited to lead out of the data folder ("03/.." names a folder
    // beside it): the next download neither reads, writes nor removes a file there. The log's step
    // fails and names the row, and the instrument keeps its data.
    void aRowWhoseFolderLeavesTheDataFolderIsRefused()
    {
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        const StoredIntervalTrend first = storedIntervalTrend(db);
        QVERIFY(!first.bytes.isEmpty());
        QVERIFY(execute(db, QStringLiteral("Update Log_head Set FolderID = ? Where SeqNo = ?"),
                        {QStringLiteral("03/.."), first.seqNo}));
        // where the row's path led: outside the data folder
        const QString outside = run.file(QStringLiteral("03/") + QFileInfo(first.path).fileName());
        QVERIFY(QDir().mkpath(QFileInfo(outside).path()));
        const QByteArray outsideBytes(64, '\x11');
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(outsideBytes) == outsideBytes.size());
        f.close();

        QVERIFY2(runAgainClearing(run), qPrintable(run.serialLog()));
        const QString log = TestSupport::runLogText(run).value_or(QString());
        QVERIFY2(!cleared(run), qPrintable(log));
        QVERIFY(fileBytes(outside) == outsideBytes);
        QCOMPARE(QDir(QFileInfo(outside).path()).entryList(QDir::Files), QStringList{QFileInfo(outside).fileName()});
        QVERIFY2(log.contains(GetResText(30368, {first.seqNo, QStringLiteral("03/..")})), qPrintable(log));
        QVERIFY(fileBytes(first.path) == first.bytes);
    }

    void aLogWrittenOnSinceItWasStoredIsStoredWholeBeforeTheClear_data()
    {
        QTest::addColumn<QString>("logging");
        QTest::addColumn<QString>("loggedOn");
        QTest::addColumn<int>("storedRecords");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("one channel, English") << QStringLiteral("download-logging") << QStringLiteral("download-logged-on")
                                              << 5 << 9 << false;
        QTest::newRow("one channel, Japanese") << QStringLiteral("download-logging")
                                               << QStringLiteral("download-logged-on") << 5 << 9 << true;
        QTest::newRow("uneven channels") << QStringLiteral("download-logging-uneven")
                                         << QStringLiteral("download-logged-on-uneven") << 8 << 14 << false;
    }
    // A first download stores an interval trend the instrument is still writing, without clearing;
    // the instrument goes on writing the same log. Uneven: four channels at different sample counts (7,
    // 6, 8 and none), so that the stored file's last records hold slots never written, which now hold
    // readings. The next download, told to clear, must not take the stored part for the whole log:
    // the same row (SeqNo, name, file) is brought up to the instrument's log, row and events as a
    // download of it into an empty database stores them, its file with all the records, and that is
    // said; only then is the instrument cleared.
    void aLogWrittenOnSinceItWasStoredIsStoredWholeBeforeTheClear()
    {
        QFETCH(QString, logging);
        QFETCH(QString, loggedOn);
        QFETCH(int, storedRecords);
        QFETCH(int, records);
        QFETCH(bool, japanese);
        AutoRun fresh;
        QVERIFY(fresh.prepare(kStoreOnly, loggedOn));
        QVERIFY2(runAutomaticOnce(fresh, japanese), qPrintable(fresh.serialLog()));
        const StoredIntervalTrend whole = storedIntervalTrend(fresh.file(QStringLiteral("QM7T.mdb")));
        QCOMPARE(whole.events.size(), 2);
        QCOMPARE(whole.bytes.size(), records * TrendFileLayout::RecordSize);

        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly, logging));
        QVERIFY2(runAutomaticOnce(run, japanese), qPrintable(run.serialLog()));
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), TestSupport::storableLogs(run.expected));
        const StoredIntervalTrend first = storedIntervalTrend(db);
        QCOMPARE(first.events.size(), 1);
        QCOMPARE(first.bytes.size(), storedRecords * TrendFileLayout::RecordSize);
        if (logging.endsWith(QLatin1String("uneven"))) {
            // slots never written when stored that hold readings now
            QVERIFY(neverWritten(first.bytes, 8, 1) && neverWritten(first.bytes, 7, 2) && neverWritten(first.bytes, 1, 6));
            QVERIFY(!neverWritten(whole.bytes, 8, 1) && !neverWritten(whole.bytes, 7, 2)
                    && !neverWritten(whole.bytes, 1, 6));
        } else {
            QVERIFY(first.bytes == whole.bytes.first(first.bytes.size()));
        }

        QVERIFY(nextImage(run, loggedOn));
        QVERIFY2(runAgainClearing(run, japanese), qPrintable(run.serialLog()));
        const QString log = serialLogText(run, japanese);
        QVERIFY2(cleared(run), qPrintable(log));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), TestSupport::storableLogs(run.expected));
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        const StoredIntervalTrend now = storedIntervalTrend(db);
        QCOMPARE(now.seqNo, first.seqNo);
        QCOMPARE(now.path, first.path);
        QCOMPARE(now.head, whole.head);
        QCOMPARE(now.events, whole.events);
        QVERIFY(now.bytes == whole.bytes);
        // opened as the data viewer opens it: the records its row counts, all of them
        std::vector<TrendRecord> read;
        QVERIFY(ReadTrendFile(now.path, now.head.value(QStringLiteral("Dcount")).toInt() - 2, read));
        QCOMPARE(read.size(), size_t(records));

        const TestSupport::InterfaceLanguage language(japanese);
        const QString said = GetResText(30356, {QDir::toNativeSeparators(now.path), storedRecords, records});
        QVERIFY2(log.count(said) == 1, qPrintable(log));
        const QString removal = GetResText(5556);
        QVERIFY2(log.contains(removal) && log.indexOf(said) < log.indexOf(removal), qPrintable(log));
        if (japanese)
            QCOMPARE(TestSupport::englishLines(log), QStringList());
    }

    void aStoreCutWhileALogIsBroughtUpToDateKeepsTheStoredOne_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("the disk fills") << false;
        QTest::newRow("the program is killed") << true;
    }
    // The same log written on, with thousands of new events that the store takes long to write: the
    // disk fills in them, or the program is killed as it sets the stored file aside for the new one.
    // Nothing of that store is kept: the stored row and its file are as before, whole, and the
    // instrument keeps its data. The next download brings the log up to date and clears.
    void aStoreCutWhileALogIsBroughtUpToDateKeepsTheStoredOne()
    {
        QFETCH(bool, kill);
        FullDisk disk(4096);
        if (!kill && !disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        AutoRun run;
        QVERIFY(run.prepare(kStoreOnly, QStringLiteral("download-logging")));
        const QString folder = kill ? run.dir.path() : disk.path();
        QVERIFY(TestSupport::setDataLocation(run, folder));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString db = folder + QStringLiteral("/QM7T.mdb");
        const QString data = folder + QStringLiteral("/Data");
        const QJsonObject firstExpected = run.expected;
        const StoredIntervalTrend first = storedIntervalTrend(db);
        QVERIFY(!first.bytes.isEmpty());

        QVERIFY(nextImage(run, QStringLiteral("download-logged-on-events-full")));
        QVERIFY(run.setMode(kStoreAndClear) && TestSupport::setDataLocation(run, folder));
        QVERIFY(run.restartSimulator(QStringLiteral("second.txt")));
        const QString aside = first.path + QStringLiteral(".old");
        if (kill) {
            QVERIFY(TestSupport::killAtWrite(run, aside));
            QVERIFY2(!run.serialLog().contains(QLatin1String("---Automatic Mode")), qPrintable(run.serialLog()));
            // the next start settles what the cut store left
            QVERIFY(run.setMode(QStringLiteral("False\tFalse\tFalse")) && TestSupport::setDataLocation(run, folder));
            run.startProgram();
            QVERIFY(run.program.waitForStarted(-1));
            QVERIFY(TestSupport::waitWhileWorking(
                [&] { return !QFile::exists(data + QStringLiteral("/Storing")) || run.program.state() == QProcess::NotRunning; },
                run.workFiles()));
            run.program.terminate();  // ended in order: nothing of this start is left for the next
            QVERIFY(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()));
        } else {
            // room for the trends' files and rows, not for the thousands of event rows
            QVERIFY(disk.resize(int(QFileInfo(db).size() / 1024) + 320));
            QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
            QVERIFY2(run.serialLog().contains(QLatin1String("---Automatic Mode Failed Finished---")),
                     qPrintable(run.serialLog()));
        }
        QVERIFY(!run.received(QStringLiteral("second.txt")).contains(QLatin1String("XC,W,")));
        QVERIFY(!QFile::exists(aside));
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        const StoredIntervalTrend kept = storedIntervalTrend(db);
        if (kept.head == first.head) {
            // the store did not commit: the log as it was stored, whole
            QCOMPARE(TestSupport::storedLogs(db, firstExpected), TestSupport::storableLogs(firstExpected));
            QCOMPARE(kept.events, first.events);
            QVERIFY(kept.bytes == first.bytes);
        } else {
            QVERIFY(kill);  // killed once its commit was made: all of it stored
            QCOMPARE(TestSupport::storedLogs(db, run.expected), TestSupport::storableLogs(run.expected));
        }

        if (!kill)
            QVERIFY(disk.resize(64 * 1024));
        QVERIFY(run.setMode(kStoreAndClear) && TestSupport::setDataLocation(run, folder));
        QVERIFY(run.restartSimulator(QStringLiteral("third.txt")));
        QVERIFY2(runAutomaticOnce(run), qPrintable(run.serialLog()));
        QVERIFY2(run.serialLog().contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(run.serialLog()));
        QVERIFY(run.received(QStringLiteral("third.txt")).contains(QLatin1String("XC,W,")));
        // the first image's events are stored beside those of the others
        const QString interval = QStringLiteral("interval");
        QCOMPARE(TestSupport::storedLogs(db, run.expected).value(interval),
                 TestSupport::storableLogs(run.expected).value(interval));
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        QCOMPARE(storedIntervalTrend(db).seqNo, first.seqNo);
    }
};

QTEST_MAIN(TestGrowingLogs)
#include "tst_growinglogs.moc"
