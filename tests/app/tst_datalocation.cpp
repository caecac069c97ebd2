// The data folder named in the settings file, through real starts and ends of the program: the
// database is kept in that folder, whatever characters its name holds, and the file still names it
// afterwards; a value that cannot be read is said, and no other folder is used in its place. A
// settings file the program cannot read is said and never written over. A folder whose name is not
// UTF-8 is said, and nothing is made beside it under another name.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <map>

#include "core/Defaults.h"
#include "core/FileText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "logs/trend/clsAlarm.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/DownloadedProgram.h"
#include "support/EditorText.h"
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

// The locale that gives the program its interface language.
QString localeOf(bool japanese)
{
    return japanese ? QStringLiteral("ja_JP.UTF-8") : QStringLiteral("C.UTF-8");
}

// The program in the program folder under the locale, its dialogs answered and written to standard
// error; started through the shell line when one is given ($0 the program, then the arguments), for
// arguments that a QString cannot carry.
class Program {
public:
    explicit Program(const QString &folder, const QString &locale = localeOf(false), const QStringList &arguments = {},
                     const QString &shellLine = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QM7T_SCRIPTED_DIALOGS"), QStringLiteral("1"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("QM7T_PORT"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        const QString program = TestSupport::toolPath(QStringLiteral("qm7t"));
        if (shellLine.isEmpty())
            process.start(program, arguments);
        else
            process.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), shellLine, program} + arguments);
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
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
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

// The same bytes at every run.
QByteArray randomBytes()
{
    QRandomGenerator generator(65);
    QByteArray bytes(600, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes;
}

// Every name under the folder, in bytes as the file system holds them.
QList<QByteArray> namesUnder(const QString &folder)
{
    QList<QByteArray> names;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(QFile::encodeName(folder).toStdString()))
        names << QByteArray::fromStdString(entry.path().native());
    std::sort(names.begin(), names.end());
    return names;
}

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

// Settings files that do not decode whole, each naming the folder given.
const std::map<QString, QByteArray (*)(const QString &)> &notWholeText()
{
    using TestSupport::utf16Units;
    static const std::map<QString, QByteArray (*)(const QString &)> files{
        {QStringLiteral("UTF-16 without its mark"),
         [](const QString &folder) { return utf16Units("Retry\t7\r\nDataLocation\t'" + folder + "'\r\n", false); }},
        {QStringLiteral("UTF-16LE, the last character cut"),
         [](const QString &folder) {
             return "\xFF\xFE" + utf16Units("Retry\t7\r\nDataLocation\t" + folder + "7", false).chopped(1);
         }},
        {QStringLiteral("UTF-16BE, the last character cut"),
         [](const QString &folder) {
             return "\xFE\xFF" + utf16Units("Retry\t7\r\nDataLocation\t" + folder + "7", true).chopped(1);
         }},
        {QStringLiteral("UTF-16, a lone surrogate in the folder"),
         [](const QString &folder) {
             return "\xFF\xFE" + utf16Units("Retry\t7\r\nDataLocation\t'" + folder + QChar(0xD800) + "'\r\n", false);
         }},
        {QStringLiteral("UTF-8 mark, bytes that are no character in the folder"),
         [](const QString &folder) {
             return "\xEF\xBB\xBFRetry\t7\r\nDataLocation\t'" + folder.toUtf8() + "\xE9\xFF'\r\n";
         }},
        {QStringLiteral("UTF-8 mark, a NUL in the folder"),
         [](const QString &folder) {
             return "\xEF\xBB\xBFRetry\t7\r\nDataLocation\t'" + folder.toUtf8() + QByteArray("\0E'\r\n", 5);
         }},
        {QStringLiteral("code page 932 under the English interface"),
         [](const QString &folder) {
             return TestSupport::editorBytes("Retry\t7\r\nDataLocation\t" + folder + QStringLiteral(u"\u30C7\u30FC\u30BF\r\n"),
                                             QStringLiteral("code page 932"));
         }},
        {QStringLiteral("random bytes after FF FE"),
         [](const QString &) { return "\xFF\xFE" + randomBytes(); }},
        {QStringLiteral("random bytes after EF BB BF"),
         [](const QString &) { return "\xEF\xBB\xBF" + randomBytes(); }},
    };
    return files;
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
QString oneRunKeeps(const QString &root, const QString &program, const QString &folder, bool japanese = false)
{
    Program p(program, localeOf(japanese));
    const QString lock = QDir(folder).filePath(QStringLiteral("QM7T.LCK"));
    if (!QTest::qWaitFor([&] { return QFile::exists(lock) || p.process.state() == QProcess::NotRunning; }, 600000)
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
    // the runs inside this process (with a download) answer their messages as the user's OK
    void initTestCase() { Dialogs::setScripted(true); }

    // name: the data folder inside the test's folder (a parent folder made beforehand); plain: the
    // line written as older versions wrote it, else quoted as the program writes it now; japanese:
    // the interface language of the first run, the second run under the other one.
    void theNamedFolderIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("apostrophe, plain") << QStringLiteral("o'brien/data") << true << false;
        QTest::newRow("blanks, quotes and 'x', plain") << QStringLiteral("my data/\"q\" 'x'") << true << false;
        QTest::newRow("apostrophe, quoted") << QStringLiteral("o'brien/data") << false << false;
        QTest::newRow("semicolon, quoted") << QStringLiteral("site;2") << false << false;
        QTest::newRow("blanks around, quotes and 'x', quoted") << QStringLiteral(" my \"odd\" 'x' ") << false << false;
        // letters of the first language's code page
        QTest::newRow("Japanese letters, Japanese first") << QStringLiteral(u"\u30C7\u30FC\u30BF \u6771\u4EAC") << true << true;
        QTest::newRow("Latin letters, English first") << QStringLiteral(u"caf\u00E9 \u00C6") << true << false;
    }
    void theNamedFolderIsKept()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(name);
        QVERIFY(QDir().mkpath(program) && QDir().mkpath(QFileInfo(folder).path()));
        const QString value = plain ? folder : QLatin1Char('\'') + QString(folder).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
        QVERIFY(writeIni(program, QStringLiteral("DataLocation\t") + value));

        // Two runs: the first from the line the user wrote, the second from the one the program wrote.
        for (const bool runJapanese : {japanese, !japanese}) {
            const QString fault = oneRunKeeps(dir.path(), program, folder, runJapanese);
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

    // A file as editors on Windows and Linux save it, in the ANSI code page of the interface
    // language too: read, the folder it names used, every setting kept, and the file the program
    // writes leads the next start there again. More byte-order marks than one (an editor that put
    // its own before the file's) take nothing of the first line, and a line longer than the
    // tokenizer takes, after the folder's, is passed over alone. name: the data folder inside the
    // test's folder.
    void aFileAsAnEditorSavedItIsRead_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("moreMarks");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("japanese");
        const QString japanese = QStringLiteral(u"\u30C7\u30FC\u30BF");
        QTest::newRow("UTF-8 without its mark, LF") << "UTF-8" << 0 << "\n" << japanese << false;
        QTest::newRow("UTF-8 without its mark, CR LF") << "UTF-8" << 0 << "\r\n" << QStringLiteral(u"caf\u00E9") << false;
        QTest::newRow("UTF-8 with its mark, CR") << "UTF-8 with its mark" << 0 << "\r" << japanese << false;
        QTest::newRow("UTF-8 with three marks, CR LF") << "UTF-8 with its mark" << 2 << "\r\n" << japanese << false;
        QTest::newRow("UTF-16LE, CR LF") << "UTF-16LE" << 0 << "\r\n" << japanese << false;
        QTest::newRow("UTF-16LE, its mark and U+FEFF, LF") << "UTF-16LE" << 1 << "\n" << japanese << false;
        QTest::newRow("UTF-16BE, LF") << "UTF-16BE" << 0 << "\n" << japanese << false;
        QTest::newRow("Windows-1252, CR") << "Windows-1252" << 0 << "\r" << QStringLiteral("mydata") << false;
        QTest::newRow("Windows-1252, LF") << "Windows-1252" << 0 << "\n" << QStringLiteral(u"caf\u00E9") << false;
        QTest::newRow("code page 932, CR LF, Japanese") << "code page 932" << 0 << "\r\n" << japanese << true;
    }
    void aFileAsAnEditorSavedItIsRead()
    {
        QFETCH(QString, encoding);
        QFETCH(int, moreMarks);
        QFETCH(QString, lineEnd);
        QFETCH(QString, name);
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(name);
        QVERIFY(QDir().mkpath(program));
        QFile ini(QDir(program).filePath(QStringLiteral("QM7T.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(TestSupport::editorBytes(QString(moreMarks, QChar(QChar::ByteOrderMark)) + QStringLiteral("DataLocation\t")
                                               + folder + lineEnd + QString(33000, QLatin1Char('x'))
                                               + QStringLiteral("\tstray") + lineEnd
                                               + QStringLiteral("Auto Load Mode\tFalse\tFalse\tFalse") + lineEnd
                                               + QStringLiteral("Retry\t7") + lineEnd,
                                           encoding));
        ini.close();

        const TestSupport::InterfaceLanguage language(japanese);
        // Each run reads back the file it wrote; a second start of its own is left to the plain rows.
        const int runs = moreMarks > 0 || japanese ? 1 : 2;
        for (int run = 0; run < runs; ++run) {
            const QString fault = oneRunKeeps(dir.path(), program, folder, japanese);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(gCommRetry, qint16(7));
            QCOMPARE(gExecuteCount, run + 1);
        }
        QVERIFY(!QFileInfo::exists(QDir(program).filePath(QStringLiteral("stray"))));
    }

    // A byte-order mark at the start of a later line (two files joined, a character an editor put
    // there) takes nothing of the line's key, in a file of each code page the program reads too (as
    // older versions wrote it when a suffix needed it): the folder it names is used, at both starts.
    void aMarkAtALineStartTakesNothingOfItsKey_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("marks");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("name");  // the data folder's and the suffix's letters
        QTest::newRow("UTF-8 without a mark of its own") << "UTF-8" << 1 << false << "data";
        QTest::newRow("UTF-8 with its mark, two more") << "UTF-8 with its mark" << 2 << false << "data";
        QTest::newRow("UTF-16LE") << "UTF-16LE" << 1 << false << "data";
        QTest::newRow("UTF-32BE") << "UTF-32BE" << 1 << false << "data";
        QTest::newRow("Windows-1252") << "Windows-1252" << 1 << false << "M\u00FCller";
        QTest::newRow("code page 932, Japanese") << "code page 932" << 1 << true << "\u30C7\u30FC\u30BF";
    }
    void aMarkAtALineStartTakesNothingOfItsKey()
    {
        QFETCH(QString, encoding);
        QFETCH(int, marks);
        QFETCH(bool, japanese);
        QFETCH(QString, name);
        const TestSupport::InterfaceLanguage language(japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(name);
        QVERIFY(QDir().mkpath(program));
        QFile ini(QDir(program).filePath(QStringLiteral("QM7T.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        const QString lines[] = {QStringLiteral("Factory Record Suffix\t-") + name
                                     + QStringLiteral("\r\nAuto Load Mode\tFalse\tFalse\tFalse\r\n"),
                                 QStringLiteral("Retry\t7\r\n"), QStringLiteral("DataLocation\t") + folder + QStringLiteral("\r\n")};
        // in UTF-8, 16 or 32 a character; in a code page the bytes of UTF-8's mark
        if (encoding.startsWith(QLatin1String("UTF"))) {
            const QString mark(marks, QChar(QChar::ByteOrderMark));
            ini.write(TestSupport::editorBytes(lines[0] + mark + lines[1] + mark + lines[2], encoding));
        } else {
            const QByteArray mark = QByteArray("\xEF\xBB\xBF").repeated(marks);
            ini.write(TestSupport::editorBytes(lines[0], encoding));
            for (const QString &line : {lines[1], lines[2]})
                ini.write(mark + TestSupport::editorBytes(line, encoding));
        }
        ini.close();
        for (int run = 0; run < 2; ++run) {
            const QString fault = oneRunKeeps(dir.path(), program, folder, japanese);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(gCommRetry, qint16(7));
            QCOMPARE(gFactoryRecordSuffix, QLatin1Char('-') + name);
        }
    }

    // The same in a run with a download: the logs go into the folder named, and the next start, from
    // the file the program wrote, finds them there.
    void aMarkedCodePageFileLeadsTheDownloadThere_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("name");
        QTest::newRow("Windows-1252") << "Windows-1252" << false << "M\u00FCller";
        QTest::newRow("code page 932, Japanese") << "code page 932" << true << "\u30C7\u30FC\u30BF";
    }
    void aMarkedCodePageFileLeadsTheDownloadThere()
    {
        QFETCH(QString, encoding);
        QFETCH(bool, japanese);
        QFETCH(QString, name);
        const TestSupport::InterfaceLanguage language(japanese);
        TestSupport::DownloadedProgram p;
        const QString folder = p.dir.filePath(name);
        const QByteArray mark("\xEF\xBB\xBF");
        QVERIFY(p.start(QString(), TestSupport::editorBytes(QStringLiteral("Factory Record Suffix\t-") + name
                                                                + QStringLiteral("\r\n"), encoding)
                                       + mark + "Retry\t7\r\n" + mark
                                       + TestSupport::editorBytes(QStringLiteral("DataLocation\t") + folder
                                                                      + QStringLiteral("\r\n"), encoding)));
        QVERIFY(p.download());
        QVERIFY(p.restart());
        QCOMPARE(gCommRetry, qint16(7));
        QCOMPARE(gFactoryRecordSuffix, QLatin1Char('-') + name);
        QCOMPARE(databasesUnder(p.dir.path()), QStringList{QDir(folder).filePath(QStringLiteral("QM7T.mdb"))});
        QVERIFY(TestSupport::firstLog(clsAlarm::AlarmTypes) > 0);
    }

    // Lines the tokenizer cannot take (longer than it holds, more values than it holds) are passed
    // over, and the file the program writes at its end still holds them as they stood, in the place
    // of the program's own line for the same setting, at every start.
    void aLineTheProgramCannotTakeIsWrittenBackAsItStood_data() { TestSupport::addLanguageRows(); }
    void aLineTheProgramCannotTakeIsWrittenBackAsItStood()
    {
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(program));
        QStringList values;
        for (int i = 0; i < 60; ++i)
            values << QString::number(i);
        const QStringList kept{QStringLiteral("Factory Record Suffix\t") + QString(33000, QLatin1Char('s')),
                               QStringLiteral("Gas Inst\t2\t'CO'\t") + values.join(QLatin1Char('\t')),
                               QStringLiteral("COMM Settings\t'") + QString(32800, QLatin1Char('c')) + QLatin1Char('\'')};
        QVERIFY(writeIni(program, kept.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nRetry\t7\r\nDataLocation\t") + folder));

        const TestSupport::InterfaceLanguage language(japanese);
        for (int run = 0; run < 2; ++run) {
            const QString fault = oneRunKeeps(dir.path(), program, folder, japanese);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(gCommRetry, qint16(7));
            const QString written =
                DecodeFileText(readAll(QDir(program).filePath(QStringLiteral("QM7T.ini")))).value_or(QString());
            QVERIFY(written.contains(QStringLiteral("\r\nExecute Count\t%1\r\n").arg(run + 1)));
            for (const QString &line : kept)
                QVERIFY2(written.contains(QStringLiteral("\r\n") + line + QStringLiteral("\r\n")), qPrintable(line.left(40)));
            QCOMPARE(written.count(QLatin1String("\r\nGas Inst\t2\t")), 1);
            QCOMPARE(written.count(QLatin1String("\r\nFactory Record Suffix\t")), 1);
        }
    }

    // Numbers of the settings file in the form of the locale they were written under ("1,5" under
    // de_DE), read back by the next start under the same or another locale.
    void numbersReadBackUnderEveryLocale_data()
    {
        QTest::addColumn<QStringList>("locales");
        QTest::newRow("de_DE twice") << QStringList{"de_DE.UTF-8", "de_DE.UTF-8"};
        QTest::newRow("de_DE, then en_US") << QStringList{"de_DE.UTF-8", "en_US.UTF-8"};
        QTest::newRow("en_US, then de_DE") << QStringList{"en_US.UTF-8", "de_DE.UTF-8"};
        QTest::newRow("fr_FR, then ja_JP") << QStringList{"fr_FR.UTF-8", "ja_JP.UTF-8"};
    }
    void numbersReadBackUnderEveryLocale()
    {
        QFETCH(QStringList, locales);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(program));
        // the numbers as a start under the first locale finds them, in that locale's form ("#" the mark)
        const auto lines = [](const QString &mark) {
            QStringList numbers{QStringLiteral("Prt Width\t1#2\t2#25"), QStringLiteral("Calib. Range\t1\t2\t3\t4\t5\t6"),
                                QStringLiteral("Gas Inst\t1\t'O2'\tTRUE\tFalse\t1\t'%'\t19#5\t23#5\t-1\t-1\t0#1\t25\t20#9\t20#9\t255")};
            return numbers.replaceInStrings(QStringLiteral("#"), mark);
        };
        const auto markOf = [](const QString &locale) {
            return locale.startsWith(QLatin1String("en")) || locale.startsWith(QLatin1String("ja")) ? QStringLiteral(".")
                                                                                                     : QStringLiteral(",");
        };
        QVERIFY(writeIni(program, lines(markOf(locales.first())).join(QStringLiteral("\r\n"))
                                      + QStringLiteral("\r\nFont\t'Sans'\t10") + markOf(locales.first())
                                      + QStringLiteral("5\tTrue\tFalse\tFalse\r\nDataLocation\t") + folder));
        for (const QString &locale : locales) {
            Program p(program, locale);
            QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(QDir(folder).filePath(QStringLiteral("QM7T.LCK")))
                                          || p.process.state() == QProcess::NotRunning,
                                      qPrintable(p.said()), 600000);
            QVERIFY2(p.end(), qPrintable(p.said()));
            const QString written = QString::fromUtf8(readAll(QDir(program).filePath(QStringLiteral("QM7T.ini"))));
            for (const QString &line : lines(markOf(locale)))
                QVERIFY2(written.contains(QStringLiteral("\r\n") + line + QStringLiteral("\r\n")), qPrintable(line + written));
            const QString font = QStringLiteral("\r\nFont\t'Sans'\t10") + markOf(locale) + QStringLiteral("5\tTrue\t");
            QVERIFY2(written.contains(font), qPrintable(written));
        }
    }

    // A file whose text the program cannot tell (Unicode without its byte-order mark): said at
    // every start, no database made anywhere unless the switch names the folder, the file untouched.
    void anUnreadableFileIsSaidAndKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("switchFolder");
        QTest::addColumn<bool>("japanese");
        const QString noMark = QStringLiteral("UTF-16 without its mark");
        QTest::newRow("no switch") << noMark << false << false;
        QTest::newRow("no switch, Japanese") << noMark << false << true;
        QTest::newRow("-D: names the folder") << noMark << true << false;
        for (const auto &[file, bytes] : notWholeText())
            if (file != noMark)
                QTest::newRow(qPrintable(file)) << file << false << false;
        QTest::newRow("a NUL in the folder, -D: names the folder") << "UTF-8 mark, a NUL in the folder" << true << false;
    }
    void anUnreadableFileIsSaidAndKept()
    {
        QFETCH(QString, file);
        QFETCH(bool, switchFolder);
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        const QString folder = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(program));
        const QByteArray bytes = notWholeText().at(file)(folder);
        const QString ini = QDir(program).filePath(QStringLiteral("QM7T.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const TestSupport::InterfaceLanguage language(japanese);
        for (int run = 0; run < 2; ++run) {
            Program p(program, localeOf(japanese),
                      switchFolder ? QStringList{QStringLiteral("-D:") + dir.filePath(QStringLiteral("other"))} : QStringList());
            QTRY_VERIFY2_WITH_TIMEOUT(p.said().contains(GetResText(30381)) || p.process.state() == QProcess::NotRunning,
                                      qPrintable(p.said()), 600000);
            QVERIFY2(p.said().contains(UndecodedFileText()), qPrintable(p.said()));
            QVERIFY2(p.said().contains(GetResText(switchFolder ? 30383 : 30382)), qPrintable(p.said()));
            QVERIFY2(p.end(), qPrintable(p.said()));
            QCOMPARE(databasesUnder(dir.path()),
                     switchFolder ? QStringList{dir.filePath(QStringLiteral("other/QM7T.mdb"))} : QStringList());
            const QStringList named = switchFolder ? QStringList{QStringLiteral("other"), QStringLiteral("program")}
                                                   : QStringList{QStringLiteral("program")};
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), named);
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
        QTest::newRow("blanks between the quotes") << QStringLiteral("'   '") << false;
        QTest::newRow("blanks alone, Japanese") << QStringLiteral("   ") << true;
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
            Program p(program, localeOf(japanese));
            QTRY_VERIFY2_WITH_TIMEOUT(p.said().contains(GetResText(30363)) || p.process.state() == QProcess::NotRunning,
                                      qPrintable(p.said()), 600000);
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

    // A folder whose name is not UTF-8 (Latin-1 "caf\xE9"), the program folder or the one after -D:,
    // ends each start with what is wrong and what to do; nothing is made or changed anywhere, the
    // settings file in the program folder stays as written.
    void aFolderNamedInOtherBytesIsSaid_data()
    {
        QTest::addColumn<bool>("switchFolder");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("the program folder") << false << false;
        QTest::newRow("the program folder, Japanese") << false << true;
        QTest::newRow("-D:") << true << false;
        QTest::newRow("-D:, Japanese") << true << true;
    }
    void aFolderNamedInOtherBytesIsSaid()
    {
        QFETCH(bool, switchFolder);
        QFETCH(bool, japanese);
        QTemporaryDir dir;
        const std::filesystem::path root(QFile::encodeName(dir.path()).toStdString());
        const std::filesystem::path latin1 = root / "caf\xE9";
        // A QString cannot name it: the test's own removal of the folder would leave it.
        const auto removeLatin1 = qScopeGuard([&latin1] { std::filesystem::remove_all(latin1); });
        const std::filesystem::path program = switchFolder ? root / "program" : latin1;
        std::filesystem::create_directories(program);
        const QByteArray settings("Retry\t7\r\nDataLocation\tdata\r\n");
        {
            std::FILE *f = std::fopen((program / "QM7T.ini").c_str(), "wb");
            QVERIFY(f && std::fwrite(settings.constData(), 1, settings.size(), f) == size_t(settings.size()));
            std::fclose(f);
        }
        // The program folder is reached through a link of a plain name; the program sees the folder's own.
        std::filesystem::create_directory_symlink(program, root / "link");
        const QList<QByteArray> before = namesUnder(dir.path());

        const TestSupport::InterfaceLanguage language(japanese);
        for (int run = 0; run < 2; ++run) {
            Program p(dir.filePath(QStringLiteral("link")), localeOf(japanese), {dir.path()},
                      switchFolder ? QStringLiteral("exec \"$0\" \"-D:$1/caf$(printf '\\351')\"")
                                   : QStringLiteral("exec \"$0\""));
            QVERIFY(p.process.waitForFinished(-1));
            QCOMPARE(p.process.exitCode(), 2);
            for (int text : switchFolder ? QList<int>{30863, 30861, 30864} : QList<int>{30860, 30861, 30862})
                QVERIFY2(p.said().contains(GetResText(text)), qPrintable(p.said()));
            QVERIFY2(p.said().contains(QStringLiteral(u"caf\uFFFD")), qPrintable(p.said()));
            QCOMPARE(namesUnder(dir.path()), before);
            QCOMPARE(readAll(dir.filePath(QStringLiteral("link/QM7T.ini"))), settings);
        }
    }
};

QTEST_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
