// The program itself on a shared data folder: the second program is turned away with the holder's
// names, and the first ends in order on SIGTERM, also while one of its windows waits for the user,
// and as far as it can when its display goes away.
// Also the page screenshots under Xvfb.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include "core/DatabaseSchema.h"
#include "support/DatabaseHolder.h"
#include "support/ProgramChild.h"
#include "support/SimulatorProcess.h"
#include "support/TestSupport.h"

namespace {
QProcessEnvironment environment(const char *computer, const char *user)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QM7T_SCRIPTED_DIALOGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("COMPUTERNAME"), QString::fromLatin1(computer));
    env.insert(QStringLiteral("USERNAME"), QString::fromLatin1(user));
    return env;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    p.waitForFinished(5000);
}
}  // namespace

class TestMainProcess : public QObject {
    Q_OBJECT
private slots:
    void secondProgramOnTheSameDataFolder()
    {
        QTemporaryDir first, second, shared;
        const QString data = shared.filePath(QStringLiteral("data base"));  // a folder with a blank
        const QString lock = data + QStringLiteral("/QM7T.LCK");
        QProcess holder;
        holder.setProcessEnvironment(environment("HOSTX", "USERY"));
        holder.setWorkingDirectory(first.path());
        holder.start(TestSupport::toolPath(QStringLiteral("qm7t")), {QStringLiteral("-D:") + data});
        QVERIFY(holder.waitForStarted(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 600000);
        QVERIFY(QFileInfo(data + QStringLiteral("/Data")).isDir());
        QVERIFY(QFile::exists(data + QStringLiteral("/QM7T.mdb")));
        QCOMPARE(readAll(lock), QByteArray("HOSTX\r\nUSERY\r\n"));

        // The refused program touches no file of its own folder either: its last run's serial log is
        // neither deleted nor passed on to the kept ones.
        const QByteArray settings = "Serial Log File\tON\r\n";
        const QByteArray lastRun = "09:15:00 the last run's line\r\n";
        for (const auto &[name, bytes] : {std::pair{"QM7T.ini", settings}, std::pair{"SerialLog.log", lastRun}}) {
            QFile f(second.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        QProcess other;
        other.setProcessEnvironment(environment("OTHERPC", "SOMEONE"));
        other.setWorkingDirectory(second.path());
        other.start(TestSupport::toolPath(QStringLiteral("qm7t")), {QStringLiteral("-D:") + data});
        QVERIFY(other.waitForFinished(-1));
        QCOMPARE(other.exitCode(), 0);
        const QString said = QString::fromUtf8(other.readAllStandardError());
        QVERIFY2(said.contains(QLatin1String("A data base is being used for USERY on HOSTX.")), qPrintable(said));
        QCOMPARE(readAll(lock), QByteArray("HOSTX\r\nUSERY\r\n"));
        QCOMPARE(readAll(second.filePath(QStringLiteral("QM7T.ini"))), settings);
        QCOMPARE(readAll(second.filePath(QStringLiteral("SerialLog.log"))), lastRun);
        QCOMPARE(QDir(second.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("QM7T.ini"), QStringLiteral("SerialLog.log")}));
        QCOMPARE(holder.state(), QProcess::Running);

        // a log-off: the holder closes without a question, writes its settings and frees the folder
        holder.terminate();
        QVERIFY(holder.waitForFinished(-1));
        QVERIFY(!QFile::exists(lock));
        QVERIFY(QFile::exists(first.filePath(QStringLiteral("QM7T.ini"))));
        QVERIFY(!QString::fromUtf8(holder.readAllStandardError()).contains(QLatin1String("End ?")));
        stop(holder);
    }

    // A log-off (SIGTERM) or Ctrl+C (SIGINT) while a window waits for its user: the window ends as
    // cancelled, the code that opened it returns, and then the program closes in order: exit 0, its
    // settings written, no lock left behind, nothing sent to the instrument that was not chosen.
    void closeRequestWhileAWindowWaits_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("instrument");
        QTest::addColumn<bool>("damagedDatabase");
        QTest::addColumn<int>("signalNumber");
        const QStringList option{"cmdInst_4"};
        QTest::newRow("Detail Settings") << option + QStringList{"cmdOptionDisp_7"} << "frmFsDialog" << false << false
                                         << SIGTERM;
        QTest::newRow("list export in Detail Settings")
            << option + QStringList{"cmdOptionDisp_7", "cmdUserExport"} << "QFileDialog" << false << false << SIGTERM;
        QTest::newRow("graph colour") << option + QStringList{"cmdOptionDisp_1"} << "QColorDialog" << false << false
                                      << SIGTERM;
        QTest::newRow("font, Ctrl+C") << option + QStringList{"cmdOptionDisp_0"} << "QFontDialog" << false << false
                                      << SIGINT;
        QTest::newRow("graph colour, its terminal closed")
            << option + QStringList{"cmdOptionDisp_2"} << "QColorDialog" << false << false << SIGHUP;
        QTest::newRow("End ?") << QStringList{"cmdInst_5"} << "QMessageBox" << false << false << SIGTERM;
        QTest::newRow("Update Ready?") << QStringList{"connected"} + option + QStringList{"cmdOption_1"}
                                       << "QMessageBox" << true << false << SIGTERM;
        QTest::newRow("Power Off") << QStringList{"connected", "cmdDown_4"} << "QMessageBox" << true << false << SIGTERM;
        QTest::newRow("damaged database at start") << QStringList() << "QMessageBox" << false << true << SIGTERM;
    }
    void closeRequestWhileAWindowWaits()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, window);
        QFETCH(bool, instrument);
        QFETCH(bool, damagedDatabase);
        QFETCH(int, signalNumber);
        QTemporaryDir program;
        SimulatorProcess sim;
        QStringList environment;
        const QString received = program.filePath(QStringLiteral("received.txt"));
        if (instrument) {
            QVERIFY(sim.start({QStringLiteral("--record"), received}));
            environment << QStringLiteral("QM7T_PORT=") + sim.ptyPath();
        }
        if (damagedDatabase) {
            QFile db(program.filePath(QStringLiteral("QM7T.mdb")));
            QVERIFY(db.open(QIODevice::WriteOnly));
            db.write(QByteArray(4096, 'x'));
        }
        TestSupport::ProgramChild child;
        child.start(program.path(), steps, environment);
        QVERIFY2(child.waitForShown(window), qPrintable(child.output()));
        ::kill(pid_t(child.process.processId()), signalNumber);
        QVERIFY2(child.process.waitForFinished(-1), qPrintable(child.output()));
        const QString said = child.output() + QString::fromUtf8(child.process.readAll());
        QVERIFY2(child.process.exitStatus() == QProcess::NormalExit, qPrintable(said));
        QCOMPARE(child.process.exitCode(), 0);
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral(".qm7t-running.lock"))));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("QM7T.LCK"))));
        QVERIFY(QFile::exists(program.filePath(QStringLiteral("QM7T.ini"))));
        if (instrument)
            QVERIFY2(!readAll(received).contains(",W,"), readAll(received).constData());
    }

    // Another program reads the database inside a transaction at start (the sqlite3 shell): that is
    // said after one wait of the engine, and nothing of the file changes. A close request ends the
    // program in order, whether it comes during that wait or while the message waits for its OK.
    void aDatabaseReadByAnotherProgramAtStart_data()
    {
        QTest::addColumn<bool>("duringTheWait");
        QTest::newRow("close request at the message") << false;
        QTest::newRow("close request during the wait") << true;
    }
    void aDatabaseReadByAnotherProgramAtStart()
    {
        QFETCH(bool, duringTheWait);
        QTemporaryDir program;
        const QString path = program.filePath(QStringLiteral("QM7T.mdb"));
        QVERIFY(CreateDatabaseFile(path));
        const QByteArray before = readAll(path);
        // the last run's serial log, which the start removes just before it opens the database
        const QString serialLog = program.filePath(QStringLiteral("SerialLog.log"));
        QVERIFY(QFile(serialLog).open(QIODevice::WriteOnly));
        const TestSupport::DatabaseHolder reader(path, TestSupport::DatabaseHolder::Reader);
        QVERIFY(reader.held());
        TestSupport::ProgramChild child;
        child.start(program.path(), {});
        if (duringTheWait)
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(serialLog), 600000);
        else
            QVERIFY2(child.waitForShown(QStringLiteral("QMessageBox")), qPrintable(child.output()));
        ::kill(pid_t(child.process.processId()), SIGTERM);
        QVERIFY2(child.process.waitForFinished(-1), qPrintable(child.output()));
        const QString said = child.output() + QString::fromUtf8(child.process.readAll());
        QVERIFY2(said.contains(QLatin1String("shown QMessageBox")), qPrintable(said));
        QVERIFY2(child.process.exitStatus() == QProcess::NormalExit, qPrintable(said));
        QCOMPARE(child.process.exitCode(), 0);
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral(".qm7t-running.lock"))));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("QM7T.LCK"))));
        QVERIFY(QFile::exists(program.filePath(QStringLiteral("QM7T.ini"))));
        QCOMPARE(readAll(path), before);
    }

    // The X server goes away under the program, at rest or while "End ?" waits: Qt ends the process
    // there and then, but the settings are written and neither lock is left behind.
    void aDisplayThatGoesAway_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("main window") << QStringList();
        QTest::newRow("End ? waiting") << QStringList{"cmdInst_5"};
    }
    void aDisplayThatGoesAway()
    {
        QFETCH(QStringList, steps);
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            QSKIP("Xvfb not installed");
        QProcess xvfb;
        // it takes a free display and writes its number on its standard output
        xvfb.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x1024x24")});
        QByteArray display;
        while (!display.contains('\n') && xvfb.waitForReadyRead(30000))
            display += xvfb.readAllStandardOutput();
        QVERIFY2(display.contains('\n'), xvfb.readAllStandardError().constData());
        QTemporaryDir program;
        TestSupport::ProgramChild child;
        child.start(program.path(), steps,
                    {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:") + QString::fromLatin1(display.trimmed())});
        if (steps.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program.filePath(QStringLiteral("QM7T.LCK"))), 600000);
        else
            QVERIFY2(child.waitForShown(QStringLiteral("QMessageBox")), qPrintable(child.output()));
        xvfb.kill();
        xvfb.waitForFinished(10000);
        QVERIFY2(child.process.waitForFinished(-1), qPrintable(child.output()));
        const QString said = child.output() + QString::fromUtf8(child.process.readAll());
        QVERIFY2(child.process.exitStatus() == QProcess::NormalExit, qPrintable(said));
        QVERIFY2(QFile::exists(program.filePath(QStringLiteral("QM7T.ini"))), qPrintable(said));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral(".qm7t-running.lock"))));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("QM7T.LCK"))));
    }

    void pagesUnderXvfb()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty())
            QSKIP("xvfb-run not installed");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.start(xvfb, TestSupport::xvfbRunOptions()
                          + QStringList{QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                                        TestSupport::toolPath(QStringLiteral("tst_mainlayout")),
                                        QStringLiteral("menuSwitchesPagesWithScreenshots"),
                                        QStringLiteral("minimumSize")});
        QVERIFY(p.waitForFinished(-1));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Totals: 4 passed, 0 failed")), qPrintable(out));
        QVERIFY(QFile::exists(TestSupport::buildDir() + QStringLiteral("/screens/xcb/page_0_download.png")));
    }
};

// The test binary is also the program that closeRequestWhileAWindowWaits drives.
int main(int argc, char *argv[])
{
    if (const int code = TestSupport::ProgramChild::runIfChild(argc, argv); code >= 0)
        return code;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMainProcess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainprocess.moc"
