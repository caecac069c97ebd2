/*
 * Checks how the serial log is rotated, deleted, archived and written, on real files in a
 * temporary folder made anew for each test. The file functions take the folder as an argument,
 * while SerialLog finds it through gStartFolder, so the writing test sets that global and the
 * default locale and puts both back before it looks at the bytes.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/AnsiCodePage.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ValueCodes.h"
#include "download/SerialLogFiles.h"
#include "link/SerialLog.h"
#include "support/InterfaceLanguage.h"

namespace {

// The file is closed, and so written out, when f goes out of scope. A failed open marks the test
// as failed but returns only from this helper.
void write(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The marker text keeps a file that cannot be opened apart from an empty one, and shows up in the
// comparison's message.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class tst_SerialLogFiles : public QObject {
    Q_OBJECT
private slots:
    // Each numbered file holds its own number, so after the shift file n must hold n - 1: file 9
    // holds "8", and the old "9" is gone instead of moving on to a tenth.
    void rotationShiftsEveryGenerationAndDropsTheNinth()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        write(d + "/SerialLog.log", "current");
        for (int n = 1; n <= 9; ++n)
            write(d + QStringLiteral("/SerialLog%1.log").arg(n), QByteArray::number(n));
        QVERIFY(SerialLogFiles::RotateSerialLogs(d));
        QVERIFY(!QFile::exists(d + "/SerialLog.log"));
        QCOMPARE(read(d + "/SerialLog1.log"), QByteArray("current"));
        for (int n = 2; n <= 9; ++n)
            QCOMPARE(read(d + QStringLiteral("/SerialLog%1.log").arg(n)), QByteArray::number(n - 1));
        QVERIFY(!QFile::exists(d + "/SerialLog10.log"));
    }

    // Gaps are kept, not closed up: 2 becomes 3 and 5 becomes 6. Comparing the whole listing also
    // proves that no file was made for the missing numbers.
    void rotationSkipsMissingGenerations()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + "/";  // a folder that already ends in a separator
        write(d + "SerialLog2.log", "two");
        write(d + "SerialLog5.log", "five");
        QVERIFY(SerialLogFiles::RotateSerialLogs(d));
        QCOMPARE(QDir(d).entryList(QDir::Files), QStringList({"SerialLog3.log", "SerialLog6.log"}));
        QCOMPARE(read(d + "SerialLog3.log"), QByteArray("two"));
    }

    void deletionRemovesTheLeftOverLog()
    {
        QTemporaryDir dir;
        write(dir.path() + "/SerialLog.log", "old");
        QVERIFY(SerialLogFiles::DeleteSerialLog(dir.path()));
        QVERIFY(!QFile::exists(dir.path() + "/SerialLog.log"));
        QVERIFY(SerialLogFiles::DeleteSerialLog(dir.path()));  // nothing to delete is no error
    }

    void archiveMovesTheLogIntoErrorLogs()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        // A fixed time makes the archive's name predictable: date, then time to the second, here
        // 20240131_154502.
        const QDateTime when(QDate(2024, 1, 31), QTime(15, 45, 2));
        write(d + "/SerialLog.log", "first");
        const QString target = SerialLogFiles::ArchiveSerialLog(d, when);
        QCOMPARE(target, d + "/ErrorLogs/SerialLog_20240131_154502.log");
        QCOMPARE(read(target), QByteArray("first"));
        QVERIFY(!QFile::exists(d + "/SerialLog.log"));

        // a second archive in the same second finds the target taken: the log stays in place
        write(d + "/SerialLog.log", "second");
        // An empty name is the sign that nothing was archived. Neither file may be lost or
        // overwritten, so both contents are read again.
        QCOMPARE(SerialLogFiles::ArchiveSerialLog(d, when), QString());
        QCOMPARE(read(d + "/SerialLog.log"), QByteArray("second"));
        QCOMPARE(read(target), QByteArray("first"));
    }

    // The result is empty here as well, so a caller cannot tell from it alone whether there was no
    // log or the name was taken.
    void archiveWithoutLogOnlyCreatesTheFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(SerialLogFiles::ArchiveSerialLog(dir.path()), QString());
        QVERIFY(QFileInfo(dir.path() + "/ErrorLogs").isDir());
    }

    // A line that takes a reading or a date as the locale shows it is written in ASCII digits with a
    // plain minus: another script's digits or a direction mark would be "?" in the log's code page.
    // What the code page holds stays as it stands: a folder named with full-width digits under the
    // Japanese interface is the folder the line names.
    void linesInPlainDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("japanese");
        for (const char *name : {"fa_IR", "ar_EG", "he_IL", "bn_BD", "de_DE", "ja_JP"})
            for (bool japanese : {false, true})
                QTest::addRow("%s %s", name, japanese ? "Japanese" : "English") << QString::fromLatin1(name) << japanese;
    }
    void linesInPlainDigits()
    {
        QFETCH(QString, locale);
        QFETCH(bool, japanese);
        TestSupport::InterfaceLanguage language(japanese);
        QTemporaryDir dir;
        gStartFolder = dir.path();
        // Must come before the formatting calls below, which take their digits, signs and date
        // order from the default locale.
        QLocale::setDefault(QLocale(locale));
        const QString folder = japanese ? QStringLiteral("C:/\u30ed\u30b0\uff11\uff12") : QStringLiteral("C:/Logs12");
        const QString date = FormatShortDate(QDate(2024, 3, 15));
        QVERIFY(SerialLog::writeLine(QStringLiteral("Reading ") + FormatFixed(-12.5, 1) + QStringLiteral(" on ") + date
                                     + QStringLiteral(" in ") + folder));
        QVERIFY(SerialLog::appendLine(FormatFixed(30, 0)));
        // The mark and the folder's bytes are taken while the locale and language are still those
        // of the written line. For de_DE the mark is a comma, so the log should read "-12,5".
        const QString mark = PlainDecimalMark();
        const QByteArray folderBytes = EncodeAnsi(folder);
        // Both globals are put back before the byte checks, any of which may leave the function
        // early.
        QLocale::setDefault(QLocale::c());
        gStartFolder.clear();
        const QByteArray bytes = read(dir.path() + "/SerialLog.log");
        // The text written holds no question mark of its own, so one in the file can only be a
        // character the code page could not take.
        QVERIFY2(!bytes.contains('?'), bytes.constData());
        QVERIFY2(bytes.contains("Reading -12" + mark.toLatin1() + "5 on "), bytes.constData());
        QVERIFY2(bytes.contains("2024"), bytes.constData());
        QVERIFY2(bytes.contains(" in " + folderBytes + "\r\n"), bytes.constData());
        // The second line holds nothing but its number, so this also shows that it starts on a
        // fresh line and ends with its own line break.
        QVERIFY(bytes.endsWith("\r\n30\r\n"));
    }
};

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_SerialLogFiles)
#include "tst_seriallogfiles.moc"
