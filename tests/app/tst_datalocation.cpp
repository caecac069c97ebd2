// The data folder named in the settings file, through real starts and ends of the program: the
// database is kept in that folder, whatever characters its name holds, and the file still names it
// afterwards; a value that cannot be read is said, and no other folder is used in its place. A
// settings file the program cannot read is said and never written over.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Defaults.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeIni(const QString &folder, const QString &dataLocationLine)
{
    QFile f(QDir(folder).filePath(QStringLiteral("QM7T.ini")));
    const QByteArray bytes = (QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\n") + dataLocationLine
                              + QStringLiteral("\r\n"))
                                 .toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray("\xEF\xBB\xBF") + bytes) > 0;
}

// The program in the program folder, its dialogs answered and written to standard error.
class Program {
public:
    explicit Program(const QString &folder, bool japanese = false, const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QM7T_SCRIPTED_DIALOGS"), QStringLiteral("1"));
        env.insert(QStringLiteral("LC_ALL"), japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("QM7T_PORT"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.start(TestSupport::toolPath(QStringLiteral("qm7t")), arguments);
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    // Ended as a log-off ends it; true when it ended in order.
    bool end()
    {
        process.terminate();
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    QString said()
    {
        m_said += QString::fromUtf8(process.readAllStandardError());
        return m_said;
    }

    QProcess process;

private:
    QString m_said;
};

// The folder the settings file names now, as the program reads it at its next start.
QString dataLocationIn(const QString &programFolder, QString *unreadable)
{
    ResetGlobals();
    gStartFolder = programFolder;
    SetProgramDefaults();
    ReadSettingsBytes(readAll(QDir(programFolder).filePath(QStringLiteral("QM7T.ini"))));
    *unreadable = UnreadableDataLocation();
    return gDataLocation;
}

QStringList databasesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("QM7T.mdb")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// One start and end of the program in the program folder: empty when its database lay in the folder
// and nowhere else under root, and the settings file leads the next start to that folder again;
// else what went wrong.
QString oneRunKeeps(const QString &root, const QString &program, const QString &folder)
{
    Program p(program);
    const QString lock = QDir(folder).filePath(QStringLiteral("QM7T.LCK"));
    if (!QTest::qWaitFor([&] { return QFile::exists(lock) || p.process.state() == QProcess::NotRunning; }, 30000)
        || p.process.state() != QProcess::Running)
        return QStringLiteral("no lock file in the folder: ") + p.said();
    if (!p.end())
        return QStringLiteral("not ended in order: ") + p.said();
    const QStringList databases = databasesUnder(root);
    if (databases != QStringList{QDir(folder).filePath(QStringLiteral("QM7T.mdb"))})
        return QStringLiteral("databases: ") + databases.join(QStringLiteral(", "));
    QString unreadable;
    const QString next = dataLocationIn(program, &unreadable);
    if (next != folder || !unreadable.isEmpty())
        return QStringLiteral("the next start takes ") + next + QStringLiteral(", not read: ") + unreadable;
    return QString();
}
}  // namespace

class TestDataLocation : public QObject {
    Q_OBJECT
private slots:
    // name: the data folder inside the test's folder (a parent folder made beforehand); plain: the
    // line written as older versions wrote it, else quoted as the program writes it now.
    void theNamedFolderIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("apostrophe, plain") << QStringLiteral("o'brien/data") << true;
        QTest::newRow("blanks, quotes and 'x', plain") << QStringLiteral("my data/\"q\" 'x'") << true;
        QTest::newRow("apostrophe, quoted") << QStringLiteral("o'brien/data") << false;
        QTest::newRow("semicolon, quoted") << QStringLiteral("site;2") << false;
        QTest::newRow("blanks around, quotes and 'x', quoted") << QStringLiteral(" my \"odd\" 'x' ") << false;
    }
    void theNamedFolderIsKept()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(name);
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(QFileInfo(folder).path()));
        const QString value = plain ? folder : QLatin1Char('\'') + QString(folder).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
        QVERIFY(writeIni(program, QStringLiteral("DataLocation\t") + value));

        // Two runs: the first from the line the user wrote, the second from the one the program wrote.
        for (int run = 0; run < 2; ++run) {
            const QString fault = oneRunKeeps(dir.path(), program, folder);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // The program folder is the data folder, its name holding a character that ends a line: the
    // file it writes leads the next start to that folder again, and to no other.
    void theProgramFolderIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("line feed") << QStringLiteral("a\nb");
        QTest::newRow("carriage return, line feed") << QStringLiteral("a\r\nb");
        QTest::newRow("carriage return") << QStringLiteral("a\rb");
    }
    void theProgramFolderIsKept()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString program = dir.filePath(name);
        QVERIFY(QDir().mkpath(program));
        for (int run = 0; run < 2; ++run) {
            const QString fault = oneRunKeeps(dir.path(), program, program);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // A file saved as Unicode by a Windows editor: read, the folder it names used, every setting kept.
    void aUnicodeFileIsRead_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-16 little-endian") << QStringLiteral("UTF-16LE");
        QTest::newRow("UTF-16 big-endian") << QStringLiteral("UTF-16BE");
    }
    void aUnicodeFileIsRead()
    {
        QFETCH(QString, encoding);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(QStringLiteral("\u30c7\u30fc\u30bf"));
        QVERIFY(QDir().mkpath(program));
        QStringEncoder encoder(qPrintable(encoding), QStringConverter::Flag::WriteBom);
        QFile ini(QDir(program).filePath(QStringLiteral("QM7T.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(encoder.encode(QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse\r\nRetry\t7\r\nDataLocation\t'")
                                 + folder + QStringLiteral("'\r\n")));
        ini.close();

        for (int run = 0; run < 2; ++run) {
            const QString fault = oneRunKeeps(dir.path(), program, folder);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(gCommRetry, qint16(7));
            QCOMPARE(gExecuteCount, run + 1);
        }
    }

    // A file whose text the program cannot tell (Unicode without its byte-order mark): said at
    // every start, no database made anywhere unless the switch names the folder, the file untouched.
    void anUnreadableFileIsSaidAndKept_data()
    {
        QTest::addColumn<bool>("switchFolder");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("no switch") << false << false;
        QTest::newRow("no switch, Japanese") << false << true;
        QTest::newRow("-D: names the folder") << true << false;
    }
    void anUnreadableFileIsSaidAndKept()
    {
        QFETCH(bool, switchFolder);
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(program));
        QStringEncoder encoder(QStringConverter::Utf16LE);
        const QByteArray bytes = encoder.encode(QStringLiteral("Retry\t7\r\nDataLocation\t'") + folder + QStringLiteral("'\r\n"));
        const QString ini = QDir(program).filePath(QStringLiteral("QM7T.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const TestSupport::InterfaceLanguage language(japanese);
        for (int run = 0; run < 2; ++run) {
            Program p(program, japanese,
                      switchFolder ? QStringList{QStringLiteral("-D:") + dir.filePath(QStringLiteral("other"))} : QStringList());
            QTRY_VERIFY2_WITH_TIMEOUT(p.said().contains(GetResText(30381)) || p.process.state() == QProcess::NotRunning,
                                      qPrintable(p.said()), 30000);
            QVERIFY2(p.said().contains(GetResText(30380)), qPrintable(p.said()));
            QVERIFY2(p.said().contains(GetResText(switchFolder ? 30383 : 30382)), qPrintable(p.said()));
            QVERIFY2(p.end(), qPrintable(p.said()));
            QCOMPARE(databasesUnder(dir.path()),
                     switchFolder ? QStringList{dir.filePath(QStringLiteral("other/QM7T.mdb"))} : QStringList());
            QCOMPARE(readAll(ini), bytes);
        }
    }

    void anUnreadableFolderIsSaid_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("semicolon, plain") << QStringLiteral("%1/site;2") << false;
        QTest::newRow("semicolon, plain, Japanese") << QStringLiteral("%1/site;2") << true;
        QTest::newRow("quote never closed") << QStringLiteral("'%1/site") << false;
        QTest::newRow("text after the closing quote") << QStringLiteral("'%1/site' 2") << false;
        QTest::newRow("nothing between the quotes") << QStringLiteral("''") << false;
    }
    // Each of two starts says the folder cannot be read, makes and opens no database anywhere, and
    // the end writes the user's line back as it stood.
    void anUnreadableFolderIsSaid()
    {
        QFETCH(QString, value);
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        if (value.contains(QLatin1String("%1")))
            value = value.arg(dir.path());
        const QString line = QStringLiteral("DataLocation\t") + value;
        QVERIFY(writeIni(program, line));

        const TestSupport::InterfaceLanguage language(japanese);
        for (int run = 0; run < 2; ++run) {
            Program p(program, japanese);
            QTRY_VERIFY2_WITH_TIMEOUT(p.said().contains(GetResText(30363)) || p.process.state() == QProcess::NotRunning,
                                      qPrintable(p.said()), 30000);
            QVERIFY2(p.said().contains(GetResText(30364)), qPrintable(p.said()));
            QVERIFY2(p.said().contains(value), qPrintable(p.said()));
            QVERIFY2(p.end(), qPrintable(p.said()));

            QCOMPARE(databasesUnder(dir.path()), QStringList());
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("program")});
            const QString written = QString::fromUtf8(readAll(QDir(program).filePath(QStringLiteral("QM7T.ini"))));
            QVERIFY(written.contains(QStringLiteral("\r\nExecute Count\t%1\r\n").arg(run + 1)));  // the program did write it
            QVERIFY2(written.contains(QStringLiteral("\r\n") + line + QStringLiteral("\r\n")), qPrintable(written));
            QString unreadable;
            dataLocationIn(program, &unreadable);
            QCOMPARE(unreadable, value);
        }
    }
};

QTEST_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
