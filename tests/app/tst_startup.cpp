#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>

#include "app/frmOpen.h"
#include "core/CommandLine.h"
#include "core/DatabaseSchema.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "platform/Dialogs.h"
#include "support/FullDisk.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"

// Every file of a folder with its size and modification time, to see that nothing was touched.
static QStringList snapshot(const QString &folder)
{
    QStringList out;
    for (const QFileInfo &fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // the running first copy keeps appending to its serial log
        if (fi.fileName() == QLatin1String("SerialLog.log"))
            continue;
        out << fi.fileName() + QLatin1Char(' ') + QString::number(fi.size()) + QLatin1Char(' ')
                   + QString::number(fi.lastModified().toMSecsSinceEpoch());
    }
    return out;
}

// A database an earlier version made: this version's tables without the certificate table and the
// low-range flags of Log_head, and 2000 logs (about half a megabyte), whose flags the start's upgrade
// must write.
static bool makeOlderDatabase(const QString &path)
{
    if (!CreateDatabaseFile(path))
        return false;
    QStringList statements{QStringLiteral("Drop Table T_CERTIFICATE")};
    for (int n = 1; n <= 6; ++n)
        statements << QStringLiteral("Alter Table Log_head Drop Column Gas%1LoFlag").arg(n);
    statements << QStringLiteral("With Recursive n(x) As (Select 1 Union All Select x + 1 From n Where x < 2000)"
                                 " Insert Into Log_head (SeqNo, Names, UserID, StationID, SerialNo, Types, Model)"
                                 " Select x, printf('iv%08d_SN0042', x), 'USER', 'STATION', 'SN0042', 1, 'QM-7T' From n");
    const QString name = QStringLiteral("older");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        made = db.open();
        for (const QString &sql : statements)
            made = made && QSqlQuery(db).exec(sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return made;
}

static QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QM7T_SCRIPTED_DIALOGS"), QStringLiteral("1"));
    return env;
}

// The program in a program folder of its own, its dialogs scripted.
static void startProgram(QProcess &p, const QString &folder, const QStringList &args = {})
{
    p.setProcessEnvironment(programEnvironment());
    p.setWorkingDirectory(folder);
    p.start(TestSupport::toolPath(QStringLiteral("qm7t")), args);
}

// What the started program says (its channels merged) until its first message is answered; then it
// is ended as a log-off ends it. Empty when it did not end in order.
static QString saidUntilAnswered(QProcess &p)
{
    QString said;
    while (!said.contains(QLatin1String(" -> ")) && p.waitForReadyRead(60000))
        said += QString::fromUtf8(p.readAll());
    p.terminate();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return said + QString::fromUtf8(p.readAll());
}

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Dialogs::setScripted(true); }

    void commandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("model");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("nothing") << "" << false << "" << false << false;
        QTest::newRow("debug mixed case") << "-Debug" << true << "" << false << false;
        QTest::newRow("folder") << "-D:C:\\Logs" << false << "C:\\Logs" << false << false;
        QTest::newRow("unquoted ends at blank") << "-D:C:\\My Data" << false << "C:\\My" << false << false;
        QTest::newRow("quoted with debug") << "-D:\"C:\\My Data\" -DEBUG" << true << "C:\\My Data" << false << false;
        QTest::newRow("blanks before quote") << "-d:   \"/my data\"" << false << "/my data" << false << false;
        QTest::newRow("unclosed quote") << "-D:\"C:\\My Data" << false << "" << false << true;
        QTest::newRow("-D: at the end") << "-7T -D:" << false << "" << true << false;
        QTest::newRow("no separators") << "-7t-debug" << true << "" << true << false;
        QTest::newRow("folder with -7T") << "-D:C:\\Apps-7T\\Db" << false << "C:\\Apps-7T\\Db" << true << false;
        QTest::newRow("folder with -DEBUG") << "-D:/x-debug/y" << true << "/x-debug/y" << false << false;
        QTest::newRow("folder keeps case") << "-D:/Data/MiXed" << false << "/Data/MiXed" << false << false;
    }
    void commandLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, debug);
        QFETCH(QString, folder);
        QFETCH(bool, model);
        QFETCH(bool, malformed);
        const CommandLineSwitches s = ParseCommandLine(line);
        QCOMPARE(s.malformed, malformed);
        QCOMPARE(s.debug, debug);
        QCOMPARE(s.dataLocation, folder);
        QCOMPARE(s.modelSwitch, model);
        ApplyCommandLine(s);
        QCOMPARE(gDebugMode, debug);
        QCOMPARE(gShowDebugControls, debug);
        QCOMPARE(gDataLocationOverride, folder);
        QCOMPARE(gModelSwitch, model);
    }

    void argumentsBackToOneLine()
    {
        QCOMPARE(CommandLineText({"-DEBUG", "-D:/my data"}), QStringLiteral("-DEBUG -D:\"/my data\""));
        QCOMPARE(ParseCommandLine(CommandLineText({"-D:", "/my data", "-7T"})).dataLocation, QStringLiteral("/my data"));
        QCOMPARE(ParseCommandLine(CommandLineText({"-d:/my data"})).dataLocation, QStringLiteral("/my data"));
        // quotes the shell left in place (-D:'"/my data"' or a shortcut's command line)
        QCOMPARE(ParseCommandLine(CommandLineText({"-D:\"/Q Data\"", "-7T"})).dataLocation, QStringLiteral("/Q Data"));
        QCOMPARE(ParseCommandLine(CommandLineText({"-D: \"/Q Data\""})).dataLocation, QStringLiteral("/Q Data"));
    }

    // The shell hands the folder over whole: a name Linux allows, blanks and double quotes in it,
    // reaches the program as it is.
    void dataFolderArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("blank and quote") << QStringList{"-D:/my \"odd\" data"} << "/my \"odd\" data" << false << false;
        QTest::newRow("ends in a quote") << QStringList{"-D:/my data\""} << "/my data\"" << false << false;
        QTest::newRow("quotes the shell left") << QStringList{"-D:\"/Q \"odd\" Data\"", "-DEBUG"} << "/Q \"odd\" Data" << true << false;
        QTest::newRow("folder as the next argument") << QStringList{"-d:", "/my \"odd\" data"} << "/my \"odd\" data" << false << false;
        QTest::newRow("among other switches") << QStringList{"-DEBUG", "-D:/a b", "-7T"} << "/a b" << true << false;
        QTest::newRow("unclosed quote") << QStringList{"-D:\"/my data"} << "" << false << true;
        QTest::newRow("text after the closing quote") << QStringList{"-D:\"/data/q\"x"} << "" << false << true;
        QTest::newRow("a lone quote") << QStringList{"-D:\"", "-DEBUG"} << "" << true << true;
        QTest::newRow("nothing after it") << QStringList{"-7T", "-D:"} << "" << false << false;
    }
    void dataFolderArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(bool, debug);
        QFETCH(bool, malformed);
        const CommandLineSwitches s = ParseArguments(arguments);
        QCOMPARE(s.dataLocation, folder);
        QCOMPARE(s.debug, debug);
        QCOMPARE(s.malformed, malformed);
    }

    // The arguments as the system gave them: a folder whose name is not UTF-8 is told, whether it
    // stands in the switch's argument or the next one; another argument's bytes do not matter.
    void dataFolderNotUtf8_data()
    {
        QTest::addColumn<QList<QByteArray>>("native");
        QTest::addColumn<bool>("notText");
        QTest::newRow("in the switch") << QList<QByteArray>{"-D:/srv/caf\xE9"} << true;
        QTest::newRow("the next argument") << QList<QByteArray>{"-7T", "-d:", "/srv/caf\xE9"} << true;
        QTest::newRow("UTF-8") << QList<QByteArray>{"-D:/srv/caf\xC3\xA9"} << false;
        QTest::newRow("U+FFFD as UTF-8") << QList<QByteArray>{"-D:/srv/caf\xEF\xBF\xBD"} << false;
        QTest::newRow("another argument") << QList<QByteArray>{"caf\xE9", "-D:/srv/data"} << false;
    }
    void dataFolderNotUtf8()
    {
        QFETCH(QList<QByteArray>, native);
        QFETCH(bool, notText);
        QStringList arguments;
        for (const QByteArray &a : native)
            arguments << QFile::decodeName(a);
        QCOMPARE(ParseArguments(arguments, native).folderNotText, notText);
        QVERIFY(!ParseArguments(arguments).folderNotText);
    }

    // Started with such a folder, the program keeps its database there, not in a folder cut from it.
    void programUsesTheWholeDataFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("my \"odd\" data"));
        QProcess p;
        startProgram(p, dir.path(), {QStringLiteral("-D:") + folder});
        QVERIFY(p.waitForStarted(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/QM7T.LCK")), 600000);
        QVERIFY(QFile::exists(folder + QStringLiteral("/QM7T.mdb")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("my \"odd\" data")});
        p.terminate();
        QVERIFY(p.waitForFinished(-1));
    }

    // A folder that cannot be told from the switch: the program says so in the interface language
    // and stops before it opens or makes anything, rather than keep its data somewhere else.
    void malformedDataFolderSwitchStops_data() { TestSupport::addLanguageRows(); }
    void malformedDataFolderSwitchStops()
    {
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = programEnvironment();
        env.insert(QStringLiteral("LC_ALL"), japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        const QString data = dir.filePath(QStringLiteral("data"));
        p.start(TestSupport::toolPath(QStringLiteral("qm7t")), {QStringLiteral("-D:\"") + data + QStringLiteral("\"x")});
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        const QString said = QString::fromUtf8(p.readAllStandardError());
        const TestSupport::InterfaceLanguage language(japanese);
        QVERIFY2(said.contains(GetResText(30750, {QStringLiteral("-D:\"") + data + QStringLiteral("\"x")})), qPrintable(said));
        QVERIFY2(said.contains(GetResText(30751)), qPrintable(said));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A lock file that names no running copy (a power cut left it empty or half-written) is taken
    // over as one of a copy that is gone; the program starts, holds it and removes it at its end.
    void lockNamingNoProgramIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("zeros") << QByteArray(64, '\0');
        QTest::newRow("no process number") << QByteArray("qm7t\n");
    }
    void lockNamingNoProgramIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral(".qm7t-running.lock"));
        {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), content.size());
        }
        QProcess p;
        startProgram(p, dir.path());
        QVERIFY(p.waitForStarted(-1));
        // through the start: its main window holds the database
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("QM7T.LCK"))) || p.state() != QProcess::Running,
                                 600000);
        const QString said = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.state() == QProcess::Running, qPrintable(said));
        QVERIFY2(!said.contains(QLatin1String("It has already started.")), qPrintable(said));
        QVERIFY(QFile(lock).size() > 0);
        p.terminate();
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFile::exists(lock));
    }

    void windowAndHandOver()
    {
        SetResLanguage(ResLanguage::English);
        QCOMPARE(frmOpen::PartNumberText(), QStringLiteral("P.No.20518"));
        bool handedOver = false;
        bool shownAtHandOver = false;
        int ticksAtHandOver = 0;
        QPointer<frmOpen> w = new frmOpen;
        frmOpen::setHandOver([&] {
            handedOver = true;
            shownAtHandOver = w && w->isVisible();
            ticksAtHandOver = w ? w->TickCount : 0;
        });
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("P.No.20518"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("QM-7T Data Logger"));
        w->show();
        const QString screens = TestSupport::buildDir() + QStringLiteral("/screens/") + QGuiApplication::platformName();
        QVERIFY(QDir().mkpath(screens));
        QVERIFY(w->grab().save(screens + QStringLiteral("/start_up_window.png")));
        QTRY_VERIFY_WITH_TIMEOUT(handedOver, 600000);
        QCOMPARE(ticksAtHandOver, 5);  // after five 500 ms ticks
        QVERIFY(shownAtHandOver);
        QTRY_VERIFY(w.isNull());  // closed and deleted
        frmOpen::setHandOver({});

        SetResLanguage(ResLanguage::Japanese);
        QCOMPARE(frmOpen::PartNumberText(), QStringLiteral("P.No.20517"));
        SetResLanguage(ResLanguage::English);
    }

    void pauseHoldsTheWindow()
    {
        bool handedOver = false;
        frmOpen::setHandOver([&] { handedOver = true; });
        QPointer<frmOpen> w = new frmOpen;
        w->show();
        // The pause box stays open until the ticks have passed; the hand-over waits for it.
        Dialogs::clearShown();
        w->TickCount = 5;
        QWidget *frame = w->findChild<QWidget *>(QStringLiteral("fraOpen"));
        QTest::mouseDClick(frame, Qt::LeftButton);
        QVERIFY(handedOver);  // once the box closed, at once
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, QStringLiteral("Pause!!"));
        QCOMPARE(Dialogs::shown().first().title, QStringLiteral("Pause"));
        QCOMPARE(Dialogs::shown().first().style, 64);
        QTRY_VERIFY(w.isNull());
        frmOpen::setHandOver({});
    }

    void programStartsAndRefusesASecondCopy()
    {
        QTemporaryDir dir;
        QProcess first;
        startProgram(first, dir.path(), {QStringLiteral("-DEBUG")});
        QVERIFY(first.waitForStarted(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral(".qm7t-running.lock"))), 600000);
        // the first copy has handed over to its main window and holds the database
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("QM7T.LCK"))), 600000);
        const QStringList before = snapshot(dir.path());

        QProcess second;
        startProgram(second, dir.path());
        QVERIFY(second.waitForFinished(-1));
        QCOMPARE(second.exitCode(), 0);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(said.contains(QLatin1String("[QM-7T - Data Logger Management Program] It has already started.")),
                 qPrintable(said));
        QCOMPARE(snapshot(dir.path()), before);
        QCOMPARE(first.state(), QProcess::Running);

        // A copy in another folder runs beside it.
        QTemporaryDir other;
        QProcess third;
        startProgram(third, other.path());
        QVERIFY(third.waitForStarted(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(other.filePath(QStringLiteral(".qm7t-running.lock"))), 600000);
        for (QProcess *p : {&first, &third}) {
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
            p->waitForFinished(5000);
        }
    }

    // A second copy ends on a close request while its "It has already started." box is up.
    void refusedCopyEndsOnCloseRequest()
    {
        QTemporaryDir dir;
        QProcess first;
        startProgram(first, dir.path());
        QVERIFY(first.waitForStarted(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral(".qm7t-running.lock"))), 600000);
        QProcess second;
        QProcessEnvironment env = programEnvironment();
        env.remove(QStringLiteral("QM7T_SCRIPTED_DIALOGS"));  // its box stays up until answered
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(dir.path());
        second.start(TestSupport::toolPath(QStringLiteral("qm7t")));
        QVERIFY(second.waitForStarted(-1));
        QVERIFY(!second.waitForFinished(3000));  // the box waits for its OK
        second.terminate();
        QVERIFY(second.waitForFinished(-1));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(-1));
    }

    // A log-off while the start-up window is up: the program ends at once and in order, touching
    // nothing (no database, no settings file), and leaves no lock behind.
    void closeRequestDuringTheStartUpWindowEndsTheProgram()
    {
        QTemporaryDir dir;
        QProcess p;
        startProgram(p, dir.path());
        QVERIFY(p.waitForStarted(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral(".qm7t-running.lock"))), 600000);
        p.terminate();
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral(".qm7t-running.lock"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("QM7T.LCK"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("QM7T.mdb"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("QM7T.ini"))));
    }

    // A database the start cannot write: larger than the file size limit the program runs under
    // (ulimit -f), on a disk full before the start, or on one that fills while the start upgrades an
    // older file; or none yet, to be made in an empty folder under that limit. The message names the
    // true reason in the interface language, never tables missing that the upgrade could not add nor
    // a read-only file nor the engine's words, and nothing of the file changes (a write past the limit
    // could not even be undone), or no file is left.
    void aDatabaseThatCannotBeWrittenIsSaidAsItIs_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true})
            for (const char *where : {"past the file size limit", "on a full disk", "on a disk that fills",
                                      "made past the file size limit"})
                QTest::addRow("%s, %s", where, japanese ? "Japanese" : "English") << QString::fromLatin1(where) << japanese;
    }
    void aDatabaseThatCannotBeWrittenIsSaidAsItIs()
    {
        QFETCH(QString, where);
        QFETCH(bool, japanese);
        constexpr qint64 limit = 40 * 1024;
        const bool made = where.startsWith(QLatin1String("made"));
        const bool limited = made || where.startsWith(QLatin1String("past"));
        FullDisk disk(2048);
        if (!limited && !disk.mounted())
            QSKIP("a disk of its own needs a tmpfs, which only root may mount");
        QTemporaryDir dir;
        const QString path = limited ? dir.filePath(QStringLiteral("QM7T.mdb")) : disk.filePath(QStringLiteral("QM7T.mdb"));
        if (!made)
            QVERIFY(makeOlderDatabase(path));
        const QByteArray before = fileBytes(path);
        QVERIFY(made || before.size() > 10 * limit);
        if (where.endsWith(QLatin1String("full disk")))
            disk.fill();
        else if (!limited)
            disk.fillLeaving(16 * 1024);  // room to begin a write, not to upgrade the file

        QProcess p;
        QProcessEnvironment env = programEnvironment();
        env.insert(QStringLiteral("LC_ALL"), japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (limited)
            p.setChildProcessModifier([] {
                ::signal(SIGXFSZ, SIG_DFL);
                rlimit fileSize{};
                ::getrlimit(RLIMIT_FSIZE, &fileSize);
                fileSize.rlim_cur = limit;
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
            });
        p.start(TestSupport::toolPath(QStringLiteral("qm7t")),
                limited ? QStringList() : QStringList{QStringLiteral("-D:") + disk.path()});
        const QString said = saidUntilAnswered(p);
        QVERIFY2(!said.isEmpty(), "not ended in order");

        const TestSupport::InterfaceLanguage language(japanese);
        // the file named once, above its reason
        const QString reason = limited ? GetResText(30871, {limit}) : SystemErrorText(ENOSPC);
        const QString message = GetResText(made ? 30217 : 30872) + QStringLiteral("\n") + path + QStringLiteral("\n\n")
                                + reason + QStringLiteral("\n\n") + GetResText(made ? 30874 : 30873);
        QVERIFY2(said.contains(message), qPrintable(said));
        QCOMPARE(said.count(QLatin1String("dialog message")), 1);
        QVERIFY(fileBytes(path) == before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        // nor a lock file the disk took no line of
        QVERIFY(!QFile::exists(QFileInfo(path).dir().filePath(QStringLiteral("QM7T.LCK"))));
        // nothing of a file begun is left beside it
        if (made)
            QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*QM7T.mdb*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A database that lacks a table of this program, its rows as an earlier version stored them (the
    // flags the start's upgrade fills left empty): the start says so and keeps nothing of the
    // upgrade, the file stays byte for byte.
    void aDatabaseLackingATableIsLeftAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QM7T.mdb"));
        QVERIFY(makeOlderDatabase(path));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lacking"));
            db.setDatabaseName(path);
            QVERIFY(db.open() && QSqlQuery(db).exec(QStringLiteral("Drop Table Bump")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lacking"));
        const QByteArray before = fileBytes(path);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        startProgram(p, dir.path());
        const QString said = saidUntilAnswered(p);
        QVERIFY2(said.contains(GetResText(30220) + QStringLiteral("\n") + path), qPrintable(said));
        QVERIFY(fileBytes(path) == before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }

    void programRunsUnderXvfb()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty())
            QSKIP("xvfb-run not installed");
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = programEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        // Ended as a log-off ends it once its main window holds the database, so that xvfb-run
        // closes its server itself.
        const QString script = QStringLiteral(
            "\"$0\" -7T & p=$!; n=0; while [ ! -e QM7T.LCK ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done; "
            "sleep 0.5; kill -TERM $p; wait $p");
        p.start(xvfb, TestSupport::xvfbRunOptions()
                          + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script,
                                        TestSupport::toolPath(QStringLiteral("qm7t"))});
        QVERIFY(p.waitForFinished(-1));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QM7T.mdb"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("QM7T.ini"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("QM7T.LCK"))));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
