// The program as a user runs it, against the simulator: in automatic mode it connects, reads the
// instrument, downloads its memory, stores every kind, clears and powers the instrument off and
// ends by itself; killed while storing, it leaves a sound database that the next download completes.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

#include "core/Database.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "support/DatabaseQueries.h"
#include "support/AutoRun.h"
#include "support/AutomaticRuns.h"
#include "support/EnglishWords.h"
#include "support/InterfaceLanguage.h"
#include "support/StoredLogs.h"
#include "support/TestSupport.h"
#include "support/WorkProgress.h"

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the program and waits until it has ended by itself, in order, with every storable log stored.
bool endsByItselfAllStored(AutoRun &run)
{
    run.startProgram();
    return run.program.waitForStarted(-1) && TestSupport::waitForEndWhileWorking(run.program, run.workFiles())
           && run.program.exitStatus() == QProcess::NormalExit && run.program.exitCode() == 0
           && TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected)
                  == TestSupport::storableLogs(run.expected);
}
}  // namespace

class TestDownloadRoad : public QObject {
    Q_OBJECT
private slots:
    void automaticDownloadStoresEveryKindAndEndsByItself()
    {
        AutoRun run;
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue")));
        QVERIFY2(endsByItselfAllStored(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        for (const char *line : {"---Start Automatic Download---. Date = ", "---Instrument Download Finished---. Date = ",
                                 "---Interval Trend Download Finished---. Date = ",
                                 "---Alarm Trend Download Finished---. Date = ",
                                 "---Alarm Events Download Finished---. Date = ",
                                 "---Trouble Events Download Finished---. Date = ",
                                 "---Power Events Download Finished---. Date = ",
                                 "---Setting Events Download Finished---. Date = ",
                                 "---Snap Shot Download Finished---. Date = ", "--- Data Remove Finished---.",
                                 "---Auto Power OFF Finished---.", "---Automatic Mode Camplate Finished---. Date = "})
            QVERIFY2(log.contains(QLatin1String(line)), line);
        QVERIFY(!log.contains(QLatin1String("Failed")));
        QVERIFY(log.indexOf(QLatin1String("---Snap Shot Download Start Sequence---"))
                > log.indexOf(QLatin1String("---Setting Events Download Start Sequence---")));
        // every kind is said finished once the download's store is committed, after the last kind
        QVERIFY(log.indexOf(QLatin1String("---Interval Trend Download Finished---"))
                > log.indexOf(QLatin1String("---Snap Shot Download Start Sequence---")));
        // cleared after everything was stored, then switched off
        const QString sent = run.received();
        QVERIFY(sent.indexOf(QLatin1String("XC,W,")) > sent.indexOf(QLatin1String("EP,R,")));
        QVERIFY(sent.indexOf(QLatin1String("RO,W,")) > sent.indexOf(QLatin1String("XC,W,")));
        // ended through the closing path: settings written, lock file gone, no question asked
        QVERIFY(!QFile::exists(run.file(QStringLiteral("QM7T.LCK"))));
        const QString ini = readText(run.file(QStringLiteral("QM7T.ini")));
        QVERIFY(ini.contains(QLatin1String("Auto Load Mode\tTrue\tTrue\tTrue")));
        // one start counted, although the restart after the power off wrote the file too: the next
        // start (the first with a count of 1) sizes the window to the screen
        QVERIFY2(ini.contains(QLatin1String("\r\nExecute Count\t1\r\n")), qPrintable(ini));
        QVERIFY(!QString::fromUtf8(run.program.readAllStandardError()).contains(QLatin1String("End ?")));

        // The head rows of every kind hold the flags the opening's upgrade fills, so that a later
        // start, by hand, writes nothing into the file.
        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        gDatabasePath = db;
        QCOMPARE(TestSupport::dbScalar(QStringLiteral("Select Count(*) From Log_head Where Gas1LoFlag Is Null Or Gas2LoFlag"
                                                      " Is Null Or Gas3LoFlag Is Null Or Gas4LoFlag Is Null Or Gas5LoFlag"
                                                      " Is Null Or Gas6LoFlag Is Null")),
                 QVariant(0));
        Database::closeAll();
        const QByteArray stored = readBytes(db);
        QVERIFY(run.setMode(QStringLiteral("False\tFalse\tFalse")));
        run.startProgram();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(run.file(QStringLiteral("QM7T.LCK"))); }, 600000));
        run.program.terminate();
        QVERIFY(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()));
        QVERIFY(readBytes(db) == stored);
    }

    // With the model switch, an instrument that never answers the dump list's "EF,R": the list's own
    // lines say it failed, but nothing reads the list back, so the run is the logs': stored, cleared,
    // switched off, complete, and "Automatic Termination" ends the program.
    void aDumpListNeverAnsweredLeavesTheRunComplete()
    {
        AutoRun run;
        run.simulatorFaults = {QStringLiteral("--mute"), QStringLiteral("EF,R")};
        run.programArgs = {QStringLiteral("-7T")};
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue")));
        QFile ini(run.file(QStringLiteral("QM7T.ini")));
        QVERIFY(ini.open(QIODevice::Append) && ini.write("Timeout\t1\r\nRetry\t1\r\n") > 0);
        ini.close();
        QVERIFY2(endsByItselfAllStored(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("--- Dump List Download Failed. ---(")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(!log.contains(QLatin1String("---Automatic Mode Failed Finished---")));
        const QString sent = run.received();
        QVERIFY(sent.indexOf(QLatin1String("XC,W,")) > sent.indexOf(QLatin1String("EF,R,")));
        QVERIFY(sent.indexOf(QLatin1String("RO,W,")) > sent.indexOf(QLatin1String("XC,W,")));
        QVERIFY(!QFile::exists(run.file(QStringLiteral("QM7T.LCK"))));
    }

    // The serial log a support desk is sent holds the Japanese interface's lines in code page 932, and
    // no English line but the frames and the markers that read the same in both languages.
    void theJapaneseSerialLogIsInCodePage932()
    {
        AutoRun run;
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tTrue")));
        run.startProgram(QStringLiteral("ja_JP.UTF-8"));
        QVERIFY(run.program.waitForStarted(-1));
        QVERIFY2(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()), qPrintable(run.serialLog()));
        QCOMPARE(run.program.exitCode(), 0);
        QFile file(run.file(QStringLiteral("SerialLog.log")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringDecoder cp932("windows-31j");
        const QString log = cp932.decode(file.readAll());
        QVERIFY(!cp932.hasError());
        SetResLanguage(ResLanguage::Japanese);
        // each line's text before its date
        QStringList lines;
        for (int id : {5501, 5595, 5510})
            lines << GetResText(id).section(QStringLiteral(" = "), 0, 0).trimmed();
        SetResLanguage(ResLanguage::English);
        for (const QString &line : lines)
            QVERIFY2(log.contains(line), qPrintable(line));
        // the connect, the data removal and the power-off, in the order they happened
        qsizetype at = 0;
        for (const char *marker :
             {"---StartUp Connect Sequence Finished---\r\n", "--- Data Remove Start Sequence---\r\n",
              "--- Data Remove Finished---.\r\n", "---Auto Power OFF Start Sequence---.\r\n",
              "---Auto Power OFF Finished---.\r\n"}) {
            at = log.indexOf(QLatin1String(marker), at);
            QVERIFY2(at >= 0, marker);
        }
        // every step's lines in Japanese, the snapshots' and histories' too
        QCOMPARE(TestSupport::englishLines(log), QStringList());
    }

    // A file size limit (ulimit -f, as a site or a container may set one) below the memory image's
    // size: its write fails and the serial log says why as for a full disk, in the interface
    // language; the program stays up, keeps no part-written image and ends in order when asked.
    void aFileSizeLimitFailsTheWriteNotTheProgram_data() { TestSupport::addLanguageRows(); }
    void aFileSizeLimitFailsTheWriteNotTheProgram()
    {
        QFETCH(bool, japanese);
        AutoRun run;
        QVERIFY(run.prepare(QStringLiteral("True\tFalse\tFalse")));
        run.program.setChildProcessModifier([] {
            // Whatever this process ignores, the program starts with the signal's default: to end it.
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 300 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        run.startProgram(japanese ? QStringLiteral("ja_JP.UTF-8") : QString());
        QVERIFY(run.program.waitForStarted(-1));
        const TestSupport::InterfaceLanguage language(japanese);
        const QString said = GetResText(30737, {run.file(QStringLiteral("QM7T.DAT.part")), GetResText(30215)});
        const auto log = [&] {
            QFile file(run.file(QStringLiteral("SerialLog.log")));
            QStringDecoder decode(japanese ? "windows-31j" : "windows-1252");
            return file.open(QIODevice::ReadOnly) ? QString(decode(file.readAll())) : QString();
        };
        QVERIFY2(TestSupport::waitWhileWorking([&] { return log().contains(said) || run.program.state() != QProcess::Running; },
                                               run.workFiles()),
                 qPrintable(log()));
        QVERIFY2(run.program.state() == QProcess::Running, qPrintable(log()));
        QVERIFY2(log().contains(said), qPrintable(log()));
        QVERIFY(!QFile::exists(run.file(QStringLiteral("QM7T.DAT.part"))));
        QVERIFY(!QFile::exists(run.file(QStringLiteral("QM7T.DAT"))));
        run.program.terminate();
        QVERIFY(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()));
        QCOMPARE(run.program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.program.exitCode(), 0);
        QVERIFY(!QFile::exists(run.file(QStringLiteral(".qm7t-running.lock"))));
        QVERIFY(!QFile::exists(run.file(QStringLiteral("QM7T.LCK"))));
    }

    // An instrument that writes each accepted-range reply's bound in its own way, the high one as any
    // number but 0 or as none: its settings are read through, every log is stored and the
    // instrument cleared.
    void rangeBoundsWrittenInOtherWays_data()
    {
        QTest::addColumn<QByteArray>("low");
        QTest::addColumn<QByteArray>("high");
        QTest::newRow("as decimals") << QByteArray("0.0") << QByteArray("1.0");
        QTest::newRow("the high bound as 2") << QByteArray("0") << QByteArray("2");
        QTest::newRow("the high bound as 1e0") << QByteArray("0") << QByteArray("1e0");
        QTest::newRow("no bound named for the high") << QByteArray("0") << QByteArray(" ");
    }
    void rangeBoundsWrittenInOtherWays()
    {
        QFETCH(QByteArray, low);
        QFETCH(QByteArray, high);
        AutoRun run;
        QFile state(run.file(QStringLiteral("state.txt")));
        QVERIFY(state.open(QIODevice::WriteOnly));
        for (const char *code : {"B9", "B8", "B7", "S4"})
            state.write(QByteArray(code) + ",0\t" + low + ",5,0.0,1.0,5,********\n" + code + ",1\t" + high
                        + ",60,19.5,30.0,500,********\n");
        state.close();
        qputenv("QM7T_SIM_STATE", state.fileName().toLocal8Bit());
        const bool prepared = run.prepare(TestSupport::kStoreAndClear);
        qunsetenv("QM7T_SIM_STATE");
        QVERIFY(prepared);
        QVERIFY2(TestSupport::runAutomaticOnce(run), qPrintable(run.serialLog()));
        const QString log = run.serialLog();
        QVERIFY2(log.contains(QLatin1String("---Automatic Mode Camplate Finished---")), qPrintable(log));
        QVERIFY(!log.contains(QLatin1String("<<< Reply to another command >>>")));
        QCOMPARE(TestSupport::storedLogs(run.file(QStringLiteral("QM7T.mdb")), run.expected),
                 TestSupport::storableLogs(run.expected));
        const QString sent = run.received();
        QCOMPARE(sent.count(QLatin1String("B9,R,1")), 1);
        QVERIFY(sent.indexOf(QLatin1String("XC,W,")) > sent.lastIndexOf(QLatin1String("EP,R,")));
        QVERIFY(log.contains(QLatin1String("--- Data Remove Finished---.")));
    }

    void killedWhileStoringLeavesASoundDatabaseThatTheNextDownloadCompletes()
    {
        AutoRun run;
        QVERIFY(run.prepare(QStringLiteral("True\tTrue\tFalse")));
        run.startProgram();
        QVERIFY(run.program.waitForStarted(-1));
        QVERIFY(run.waitForLogLine("---Alarm Trend Download Started---"));
        ::kill(pid_t(run.program.processId()), SIGKILL);
        QVERIFY(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()));

        const QString db = run.file(QStringLiteral("QM7T.mdb"));
        QCOMPARE(TestSupport::integrityCheck(db), QStringLiteral("ok"));
        // whatever was stored is whole: of each kind the logs stored first, each complete
        const QJsonObject storable = TestSupport::storableLogs(run.expected);
        const QJsonObject stored = TestSupport::storedLogs(db, run.expected);
        for (auto it = storable.begin(); it != storable.end(); ++it) {
            const QJsonArray got = stored.value(it.key()).toArray();
            QVERIFY2(got.size() <= it.value().toArray().size(), qPrintable(it.key()));
            for (qsizetype i = 0; i < got.size(); ++i)
                QVERIFY2(got.at(i) == it.value().toArray().at(i), qPrintable(it.key()));
        }
        QVERIFY(!run.received().contains(QLatin1String("XC,W,")));

        // the instrument is plugged in again: the next download stores the rest, nothing twice
        QVERIFY(run.restartSimulator());
        QFile::remove(run.file(QStringLiteral("QM7T.LCK")));
        run.startProgram();
        QVERIFY(run.program.waitForStarted(-1));
        QVERIFY2(run.waitForLogLine("---Automatic Mode Camplate Finished---"), qPrintable(run.serialLog()));
        QCOMPARE(TestSupport::storedLogs(db, run.expected), storable);
        QCOMPARE(TestSupport::integrityCheck(db), QStringLiteral("ok"));
        // the trend files put in place before the kill without their rows are gone, as are parsed files
        QCOMPARE(TestSupport::strayTrendFiles(db), QStringList());
        run.program.terminate();
        QVERIFY(TestSupport::waitForEndWhileWorking(run.program, run.workFiles()));
    }
};

QTEST_MAIN(TestDownloadRoad)
#include "tst_downloadroad.moc"
