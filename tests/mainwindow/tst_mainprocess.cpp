// The program itself on a shared data folder: the second program is turned away with the holder's
// names, and the first ends in order on SIGTERM. Also the page screenshots under Xvfb.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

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
        QVERIFY(holder.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 15000);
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
        QVERIFY(other.waitForFinished(20000));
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
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(!QFile::exists(lock));
        QVERIFY(QFile::exists(first.filePath(QStringLiteral("QM7T.ini"))));
        QVERIFY(!QString::fromUtf8(holder.readAllStandardError()).contains(QLatin1String("End ?")));
        stop(holder);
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
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Totals: 4 passed, 0 failed")), qPrintable(out));
        QVERIFY(QFile::exists(TestSupport::buildDir() + QStringLiteral("/screens/xcb/page_0_download.png")));
    }
};

QTEST_MAIN(TestMainProcess)
#include "tst_mainprocess.moc"
