#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/AnsiCodePage.h"
#include "core/Defaults.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/SettingsFile.h"
#include "instrument/clsInstrument.h"
#include "support/EditorText.h"

// The start-up order of the main window: catalogue, defaults, link presets, then the file.
static void startDefaults(const QString &folder)
{
    ResetGlobals();
    gStartFolder = folder;
    gCommSettings = QStringLiteral("921600,n,8,1");
    SetGasCatalogDefaults();
    SetProgramDefaults();
    gCommTimeout = 3;
    gCommRetry = 3;
    gTrendSearchBefore = -30;
    gTrendSearchAfter = 45;
}

static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestSettingsFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    void writeIni(const QStringList &lines)
    {
        QFile f(SettingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1());
    }

private slots:
    void init()
    {
        SetResLanguage(ResLanguage::English);
        QFile::remove(dir.filePath(QStringLiteral("QM7T.ini")));
        startDefaults(dir.path());
    }

    void defaultsWithoutFile()
    {
        QVERIFY(ReadSettingsFile());  // no file: nothing changes
        QCOMPARE(gDataLocation, dir.path());
        QCOMPARE(gPrintLineWidths[0], 1.0f);
        QCOMPARE(gCalUnitOnWait, qint16(45));
        QCOMPARE(gCalSpanOnWait, qint16(90));
        QCOMPARE(gCalSpanOffWait, qint16(45));
        QCOMPARE(gDefaultInstrument.gasName(3), QStringLiteral("CO "));
        QCOMPARE(gDefaultInstrument.AutoCalib(2), 10.0f);
        QVERIFY(gDefaultInstrument.GasFullScale(4) == 0 || gDefaultInstrument.GasFullScale(4) == -101.0f);
        QCOMPARE(gDefaultInstrument.GasDesit(4), 1.0f);
        QVERIFY(!gDefaultInstrument.GasEnabled(4));
        QCOMPARE(gAccessPassword, QStringLiteral("qmt"));
        QCOMPARE(gGasCatalog[0][1].Name, QStringLiteral("HC "));
        QCOMPARE(gFactAutoCal[3], 100.0f);
        QCOMPARE(gSqlDateFormat, QStringLiteral("mm\"/\"dd\"/\"yyyy hh\":\"nn\":\"ss"));
        SetResLanguage(ResLanguage::Japanese);
        gAccessPassword.clear();
        SetProgramDefaults();
        QCOMPARE(gAccessPassword.size(), 5);
        QVERIFY(gAccessPassword.at(0).isUpper());
    }

    void firstWriteHasEveryKeyInOrder()
    {
        gCommDelay = 0;
        QVERIFY(WriteSettingsFile());
        const QByteArray bytes = readAll(SettingsFilePath());
        QVERIFY(bytes.endsWith("DataLocation\t" + dir.path().toLocal8Bit() + "\r\n"));
        QStringList keys;
        for (const QByteArray &line : bytes.split('\n')) {
            const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
            if (!l.isEmpty() && !l.startsWith(';'))
                keys << QString::fromLatin1(l.split('\t').first());
        }
        QStringList expected{"Execute Count", "Serial Log File", "Factory Record Suffix", "IrCOMM Num",
                             "COMM Settings", "Timeout", "Delay", "Retry", "Auto Load Mode", "Font", "Graph Color",
                             "Calib. Range", "DefaultValue1", "DefaultValue2"};
        for (int i = 0; i < 5; ++i)
            expected << "Gas Inst";
        for (int i = 0; i < 40; ++i)
            expected << "ChgGas";
        expected << "CalUnitOnWait" << "CalSpanOnWait" << "CalSpanOffWait" << "Data Select" << "Size Values"
                 << "Prt Width" << "Completely View" << "Trend Search" << "Completely Read" << "QM-7T"
                 << "DataLocation";
        QCOMPARE(keys, expected);
        QVERIFY(bytes.contains("\r\nExecute Count\t1\r\n"));
        QVERIFY(bytes.contains("\r\nTimeout\t3\r\nDelay\t100\r\nRetry\t3\r\n"));
        QVERIFY(bytes.contains("\r\nGas Inst\t1\t'CH4'\tTRUE\tFalse\t0\t'%LEL'\t10\t50\t-1\t-1\t1\t100\t50\t50\t65280\r\n"));
        QVERIFY(bytes.contains("\r\nGas Inst\t2\t'O2'\tTRUE\tFalse\t1\t'%'\t19.5\t23.5\t-1\t-1\t0.1\t40\t12\t12\t16711680\r\n"));
        QVERIFY(bytes.contains("\r\nChgGas\t1\t2\t'HC '\tTRUE\tFalse\t0\t'%LEL'\t10\t50\t-1\t-1\t1\t100\t50\r\n"));
        QVERIFY(bytes.contains("\r\n; GasNo 5\r\nChgGas\t5\t1\t''\tFALSE\tFalse\t0\t''"));
        QVERIFY(bytes.contains("\r\nTrend Search\t-30\t45\r\n"));
        // a new graph is not black on black
        QVERIFY(bytes.contains("\r\nGraph Color\t0\t15790320\t16728128\t65280\t16711680\t33023\t255\t16711935\t57568\r\n"));
        QVERIFY(bytes.contains("\r\nQM-7T\t" + ScrambleText(ScrambleText(QStringLiteral("qmt"))).toLatin1() + "\r\n"));
        QVERIFY(bytes.startsWith(";\r\n;            QM-7T Data logger program\r\n;      Last update = "));
    }

    // Under locales with digits and day halves of their own, the date of the last update keeps the
    // file in its single-byte code page, its digits ASCII.
    void lastUpdateUnderEveryDigitSet_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"ar_EG", "fa_IR", "ko_KR"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void lastUpdateUnderEveryDigitSet()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const bool written = WriteSettingsFile();
        QLocale::setDefault(QLocale::c());
        QVERIFY(written);
        const QByteArray bytes = readAll(SettingsFilePath());
        const QByteArray line = bytes.split('\n').value(2);
        QVERIFY2(line.startsWith(";      Last update = ") && line.contains(QByteArray::number(QDate::currentDate().year())),
                 line.constData());
        QVERIFY(!bytes.startsWith(kUtf8Bom));
    }

    void readBackAndWriteAgainIsStable()
    {
        QVERIFY(WriteSettingsFile());
        const QByteArray first = readAll(SettingsFilePath());
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gExecuteCount, 1);
        QCOMPARE(gDefaultInstrument.Stel(0), -101.0f);  // "-1" reads as no value
        QVERIFY(WriteSettingsFile());
        QList<QByteArray> a = first.split('\n');
        QList<QByteArray> b = readAll(SettingsFilePath()).split('\n');
        QCOMPARE(a.size(), b.size());
        // Only the date line and the start count move on.
        a.removeAt(2);
        b.removeAt(2);
        QCOMPARE(a.at(8), QByteArray("Execute Count\t1\r"));
        QCOMPARE(b.at(8), QByteArray("Execute Count\t2\r"));
        a.removeAt(8);
        b.removeAt(8);
        QCOMPARE(a, b);
    }

    void valuesWithSeparatorsComeBack()
    {
        gFactoryRecordSuffix = QStringLiteral("a\tb;c'd");
        gDataLocation = QStringLiteral("/data/it's here; ok");
        gAppFont.name = QStringLiteral("Font 'X'");
        gAppFont.size = 10.5;
        gAppFont.bold = true;
        gDefaultInstrument.setgasName(1, QStringLiteral("O'2;\t"));
        gGasCatalog[4][7].Unit = QStringLiteral("'");
        gAccessPassword = QString();
        for (int c = 32; c < 127; ++c)
            gAccessPassword += QChar(c);
        gAccessPassword = gAccessPassword.left(120);
        QVERIFY(WriteSettingsFile());
        const QByteArray once = readAll(SettingsFilePath());
        startDefaults(dir.path());
        gAccessPassword.clear();
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gFactoryRecordSuffix, QStringLiteral("a\tb;c'd"));
        QCOMPARE(gDataLocation, QStringLiteral("/data/it's here; ok"));
        QCOMPARE(gAppFont.name, QStringLiteral("Font 'X'"));
        QCOMPARE(gAppFont.size, 10.5);
        QVERIFY(gAppFont.bold && !gAppFont.italic);
        QCOMPARE(gDefaultInstrument.gasName(1), QStringLiteral("O'2;\t"));
        QCOMPARE(gGasCatalog[4][7].Unit, QStringLiteral("'"));
        QCOMPARE(gAccessPassword.size(), 95);
        QCOMPARE(gAccessPassword.at(0), QLatin1Char(' '));
        QCOMPARE(gAccessPassword.at(94), QLatin1Char('~'));
        // A name no single-byte table holds survives too.
        gAppFont.name = QStringLiteral("ＭＳ ゴシック");
        QVERIFY(WriteSettingsFile());
        gAppFont.name.clear();
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gAppFont.name, QStringLiteral("ＭＳ ゴシック"));
        QVERIFY(once.size() > 0);
    }

    // Every text the user gives the settings file, in letters of any script, comes back whole at the
    // next start under the interface language it was written under and under the other one.
    void textsOfEveryScriptComeBack_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("text");
        for (const bool japanese : {false, true})
            for (const QString &text : {QStringLiteral(u"\u30D1\u30B9 \uFF76\uFF85"), QStringLiteral(u"\u043F\u0430\u0440\u043E\u043B\u044C"),
                                        QStringLiteral(u"za\u017C\u00F3\u0142\u0107"), QStringLiteral(u"Caf\u00E9 \u20AC")})
                QTest::addRow("%s, %s", japanese ? "Japanese" : "English", qPrintable(text)) << japanese << text;
    }
    void textsOfEveryScriptComeBack()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, text);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        startDefaults(dir.path());
        gFactoryRecordSuffix = text + QStringLiteral("-1");
        gCommSettings = text + QStringLiteral("-2");
        gAppFont.name = text + QStringLiteral("-3");
        gDefaultInstrument.setgasName(0, text + QStringLiteral("-4"));
        gDefaultInstrument.setGasUnit(0, text + QStringLiteral("-5"));
        gGasCatalog[1][2].Name = text + QStringLiteral("-6");
        gDataLocation = dir.filePath(text);
        gAccessPassword = text;
        QVERIFY(WriteSettingsFile());
        for (const bool readJapanese : {japanese, !japanese}) {
            SetResLanguage(readJapanese ? ResLanguage::Japanese : ResLanguage::English);
            startDefaults(dir.path());
            QVERIFY(ReadSettingsFile());
            QCOMPARE((QStringList{gFactoryRecordSuffix, gCommSettings, gAppFont.name, gDefaultInstrument.gasName(0),
                                  gDefaultInstrument.GasUnit(0), gGasCatalog[1][2].Name, gDataLocation, gAccessPassword}),
                     (QStringList{text + "-1", text + "-2", text + "-3", text + "-4", text + "-5", text + "-6",
                                  dir.filePath(text), text}));
        }
        SetResLanguage(ResLanguage::English);
    }

    // A folder as the user or an older version wrote it: a quoted text, or a plain one taken whole,
    // apostrophes and blanks included. A value whose end is unclear keeps its line as it stood.
    void dataLocationAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("folder");  // empty: cannot be read
        QTest::newRow("plain") << "/srv/data" << "/srv/data";
        QTest::newRow("plain apostrophe") << "/srv/o'brien/data" << "/srv/o'brien/data";
        QTest::newRow("plain blanks, quotes, 'x'") << "/srv/my data/\"q\" 'x' " << "/srv/my data/\"q\" 'x' ";
        QTest::newRow("plain, TAB, comment") << "/srv/data\t; old place" << "/srv/data";
        QTest::newRow("quoted, doubled apostrophe") << "'/srv/o''brien/data'" << "/srv/o'brien/data";
        QTest::newRow("quoted semicolon, comment") << "'/srv/site;2'  ; note" << "/srv/site;2";
        QTest::newRow("quoted 'x'") << "'''x'''" << "'x'";
        QTest::newRow("plain semicolon") << "/srv/site;2" << "";
        QTest::newRow("plain, comment without TAB") << "/srv/data ;note" << "";
        QTest::newRow("quote never closed") << "'/srv/data" << "";
        QTest::newRow("text after the quote") << "'/srv/a' b" << "";
        QTest::newRow("a second value") << "/srv/a\tb" << "";
        QTest::newRow("nothing between the quotes") << "''" << "";
        QTest::newRow("blanks between the quotes") << "'   '" << "";
        QTest::newRow("blanks alone") << "   " << "";
        QTest::newRow("a TAB between the quotes") << "'\t'" << "";
    }
    void dataLocationAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(QString, folder);
        const QString line = QStringLiteral("DataLocation\t") + value;
        writeIni({"Delay\t7", line});
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gCommDelay, qint16(7));
        QCOMPARE(gDataLocation, folder.isEmpty() ? dir.path() : folder);
        QCOMPARE(UnreadableDataLocation(), folder.isEmpty() ? value : QString());
        QVERIFY(WriteSettingsFile());
        if (folder.isEmpty())
            QVERIFY(readAll(SettingsFilePath()).endsWith("\r\n" + line.toLatin1() + "\r\n"));
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gDataLocation, folder.isEmpty() ? dir.path() : folder);
        QCOMPARE(UnreadableDataLocation(), folder.isEmpty() ? value : QString());
    }

    // A file as an editor saves it, in each encoding the program reads and with each line end, under
    // each interface language, whose ANSI code page it reads: every line read, a last one without its
    // end too, and the folder with its own characters, which the program's own rewrite keeps.
    void everyEncodingAndLineEnd_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<bool>("japanese");
        for (const bool japanese : {false, true})
            for (const QString &encoding : TestSupport::editorEncodings())
                for (const auto &[name, end] : TestSupport::editorLineEnds())
                    if (encoding != QLatin1String(japanese ? "Windows-1252" : "code page 932"))
                        QTest::newRow(qPrintable(encoding + QStringLiteral(", ") + name + (japanese ? ", Japanese" : "")))
                            << encoding << end << japanese;
    }
    void everyEncodingAndLineEnd()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, lineEnd);
        QFETCH(bool, japanese);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const QString folder = encoding == QLatin1String("Windows-1252")    ? QStringLiteral(u"/srv/café €")
                               : encoding == QLatin1String("code page 932") ? QStringLiteral(u"/srv/データ 東京 ①")
                                                                            : QStringLiteral(u"/srv/データ café 😀");
        const QString text = QStringLiteral("; a comment") + lineEnd + QStringLiteral("Retry\t7") + lineEnd
                             + QStringLiteral("DataLocation\t'") + folder + QLatin1Char('\'') + lineEnd
                             + QStringLiteral("Delay\t9");
        {
            QFile f(SettingsFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(TestSupport::editorBytes(text, encoding)) > 0);
        }
        for (int run = 0; run < 2; ++run) {
            startDefaults(dir.path());
            QVERIFY(ReadSettingsFile());
            QCOMPARE(gCommRetry, qint16(7));
            QCOMPARE(gCommDelay, qint16(9));
            QCOMPARE(gDataLocation, folder);
            QVERIFY(WriteSettingsFile());
        }
        // the program's own file says its encoding: the other interface language reads the same folder
        QVERIFY(readAll(SettingsFilePath()).startsWith(kUtf8Bom));
        SetResLanguage(japanese ? ResLanguage::English : ResLanguage::Japanese);
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gDataLocation, folder);
        QCOMPARE(gCommRetry, qint16(7));
    }

    // UTF-8 marks where joining files leaves them, in a file of each code page the program reads (the
    // program's own file of older versions, with a suffix only that code page holds) and in UTF-8: a
    // mark at a line's start takes nothing of its key, one at a value's end nothing of the value, at
    // the first start and at the next, under either interface language.
    void marksWhereJoiningFilesLeavesThem_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("valueEnds");  // marks also at the ends of values, not only at line starts
        QTest::newRow("Windows-1252, line starts") << "Windows-1252" << false << "-M\u00FCller" << "/srv/caf\u00E9" << false;
        QTest::newRow("Windows-1252, line starts and value ends")
            << "Windows-1252" << false << "-M\u00FCller" << "/srv/caf\u00E9" << true;
        QTest::newRow("code page 932, line starts") << "code page 932" << true << "-\uFF90\uFF6D\uFF97\u30FC"
                                                    << "/srv/\u30C7\u30FC\u30BF" << false;
        QTest::newRow("UTF-8 without its mark, line starts and value ends")
            << "UTF-8" << false << "-M\u00FCller" << "/srv/\u30C7\u30FC\u30BF" << true;
    }
    void marksWhereJoiningFilesLeavesThem()
    {
        QFETCH(QString, encoding);
        QFETCH(bool, japanese);
        QFETCH(QString, suffix);
        QFETCH(QString, folder);
        QFETCH(bool, valueEnds);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const auto bytes = [&](const QString &text) { return TestSupport::editorBytes(text, encoding); };
        const QByteArray end = valueEnds ? kUtf8Bom : QByteArray();
        {
            QFile f(SettingsFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes(QStringLiteral("Factory Record Suffix\t") + suffix + QStringLiteral("\r\n")) + kUtf8Bom
                    + bytes(QStringLiteral("Retry\t7\r\nTimeout\t6")) + end + bytes(QStringLiteral("\r\n")) + kUtf8Bom
                    + kUtf8Bom + bytes(QStringLiteral("DataLocation\t") + folder) + end
                    + bytes(QStringLiteral("\r\nDelay\t9")) + end);
        }
        for (const bool readJapanese : {japanese, japanese, !japanese}) {
            SetResLanguage(readJapanese ? ResLanguage::Japanese : ResLanguage::English);
            startDefaults(dir.path());
            QVERIFY(ReadSettingsFile());
            QCOMPARE((QStringList{gFactoryRecordSuffix, gDataLocation}), (QStringList{suffix, folder}));
            QCOMPARE((QList<qint16>{gCommRetry, gCommTimeout, gCommDelay}), (QList<qint16>{7, 6, 9}));
            QVERIFY(WriteSettingsFile());
        }
        SetResLanguage(ResLanguage::English);
    }

    // Byte-order marks behind the file's own (an editor that put its mark before the one already
    // there) are no part of the first line: its key is read.
    void moreMarksThanOne_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("moreMarks");
        QTest::newRow("UTF-8, three marks") << "UTF-8 with its mark" << 2;
        QTest::newRow("UTF-16LE, its mark and U+FEFF") << "UTF-16LE" << 1;
        QTest::newRow("UTF-16BE, its mark and two U+FEFF") << "UTF-16BE" << 2;
        QTest::newRow("UTF-32LE, its mark and U+FEFF") << "UTF-32LE" << 1;
    }
    void moreMarksThanOne()
    {
        QFETCH(QString, encoding);
        QFETCH(int, moreMarks);
        {
            QFile f(SettingsFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(TestSupport::editorBytes(QString(moreMarks, QChar(QChar::ByteOrderMark))
                                                 + QStringLiteral(u"DataLocation\t/srv/データ\r\nRetry\t7\r\n"),
                                             encoding));
        }
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gDataLocation, QStringLiteral(u"/srv/データ"));
        QCOMPARE(gCommRetry, qint16(7));
    }

    // A file that does not decode whole is not read in part: nothing of it is applied, the reason is
    // given, and the program never writes over it.
    void aFileNotWholeTextIsNotRead_data()
    {
        using TestSupport::utf16Units;
        const QByteArray utf8Mark("\xEF\xBB\xBF");
        const QString text = QStringLiteral("Retry\t7\r\nDataLocation\t/srv/data7");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-16 without its mark") << utf16Units(text, false);
        QTest::newRow("UTF-16LE, the last character cut") << "\xFF\xFE" + utf16Units(text, false).chopped(1);
        QTest::newRow("UTF-16BE, the last character cut") << "\xFE\xFF" + utf16Units(text, true).chopped(1);
        QTest::newRow("UTF-16, a lone high surrogate") << "\xFF\xFE" + utf16Units(text + QChar(0xD800) + "\r\n", false);
        QTest::newRow("UTF-16, a lone low surrogate") << "\xFE\xFF" + utf16Units(QChar(0xDC00) + text, true);
        QTest::newRow("UTF-16, a NUL in the folder") << "\xFF\xFE" + utf16Units(text + QChar(0) + "x", false);
        QTest::newRow("UTF-32, the last character cut") << TestSupport::editorBytes(text, "UTF-32LE").chopped(2);
        QTest::newRow("UTF-32, beyond U+10FFFF") << TestSupport::editorBytes(text, "UTF-32BE") + QByteArray("\0\x11\0\0", 4);
        QTest::newRow("UTF-8 mark, bytes that are no character") << utf8Mark + text.toUtf8() + "\xE9\xFF\r\n";
        QTest::newRow("UTF-8 mark, the last character cut") << utf8Mark + text.toUtf8() + "\xE3\x83";
        QTest::newRow("UTF-8 mark, a NUL in the folder") << utf8Mark + text.toUtf8() + QByteArray("\0x\r\n", 4);
        QTest::newRow("UTF-8 without a mark, a NUL in the folder") << text.toUtf8() + QByteArray("\0x\r\n", 4);
        // the other language's code page: bytes that are no character of the interface's own
        QTest::newRow("code page 932, English")
            << TestSupport::editorBytes(text + QStringLiteral(u"\u30C7\u30FC\u30BF"), QStringLiteral("code page 932"));
        QTest::newRow("Windows-1252, Japanese")
            << TestSupport::editorBytes(text + QStringLiteral(u" café"), QStringLiteral("Windows-1252"));
        // a UTF-8 mark inside a line is no character of code page 932
        QTest::newRow("code page 932, a mark at a value's end, Japanese")
            << TestSupport::editorBytes(text + QStringLiteral(u"\u30C7\u30FC\u30BF"), QStringLiteral("code page 932"))
                   + utf8Mark + "\r\n";
    }
    void aFileNotWholeTextIsNotRead()
    {
        QFETCH(QByteArray, bytes);
        SetResLanguage(QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("Japanese"))
                           ? ResLanguage::Japanese
                           : ResLanguage::English);
        {
            QFile f(SettingsFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        QString error;
        QVERIFY(!ReadSettingsFile(&error));
        QCOMPARE(error, GetResText(30380, {GetResText(30865)}));
        QCOMPARE(UnreadSettingsFile(), error);
        QCOMPARE(gCommRetry, qint16(3));
        QCOMPARE(gDataLocation, dir.path());
        QVERIFY(WriteSettingsFile());
        QCOMPARE(readAll(SettingsFilePath()), bytes);
    }

    // A text holding what no line can (a suffix pasted with its line break, a NUL): the file the
    // program writes is read at the next start, every other setting with it.
    void aTextNoLineHoldsIsWrittenWithoutIt()
    {
        QVERIFY(ReadSettingsFile());
        gFactoryRecordSuffix = QStringLiteral("-A\r\nB\rC") + QChar(0) + QStringLiteral("D\n");
        gCommRetry = 7;
        QVERIFY(WriteSettingsFile());
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gFactoryRecordSuffix, QStringLiteral("-ABCD"));
        QCOMPARE(gCommRetry, qint16(7));
    }

    void dataLocationReadsBackAsWritten_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *f : {"/srv/o'brien/data", "/srv/site;2", "  /srv/my \"odd\" 'x'  ", "'x'", "'", "''",
                              "/srv/a\tb", ";"})
            QTest::newRow(f) << QString::fromLatin1(f);
        // Windows-1252's bytes C3 A9 are also UTF-8 of another letter
        QTest::newRow("Windows-1252 that reads as UTF-8") << QStringLiteral(u"/srv/\u00C3\u00A9t\u00C3\u00A9");
    }
    void dataLocationReadsBackAsWritten()
    {
        QFETCH(QString, folder);
        QVERIFY(ReadSettingsFile());  // no file: as at a first start
        gDataLocation = folder;
        QVERIFY(WriteSettingsFile());
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gDataLocation, folder);
        QCOMPARE(UnreadableDataLocation(), QString());
    }

    // The program folder's name holds a line break: the file never names a part of it, and a line the
    // user wrote that could not be read stays as it was.
    void lineBreakInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("line");  // the DataLocation line of the file, if any
        QTest::newRow("no line") << QString();
        QTest::newRow("a line that cannot be read") << QStringLiteral("DataLocation\t/srv/site;2");
    }
    void lineBreakInTheProgramFolder()
    {
        QFETCH(QString, line);
        const QString program = dir.filePath(QStringLiteral("a\nb"));
        QVERIFY(QDir().mkpath(program));
        for (int run = 0; run < 2; ++run) {
            startDefaults(program);
            if (run == 0)
                writeIni(line.isEmpty() ? QStringList{"Delay\t7"} : QStringList{"Delay\t7", line});
            QVERIFY(ReadSettingsFile());
            QCOMPARE(gCommDelay, qint16(7));
            QCOMPARE(gDataLocation, program);
            QVERIFY(WriteSettingsFile());
            const QByteArray written = readAll(SettingsFilePath());
            QVERIFY(written.endsWith("\r\n" + (line.isEmpty() ? QByteArray("DataLocation") : line.toLatin1()) + "\r\n"));
        }
    }

    void badLinesAreSkippedAlone_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("retry word") << QStringList{"Retry\tmany", "Delay\t7"};
        QTest::newRow("retry too large") << QStringList{"Retry\t99999", "Delay\t7"};
        QTest::newRow("gas inst channel 7") << QStringList{"Gas Inst\t7\t'X'", "Delay\t7"};
        QTest::newRow("chggas entry 10") << QStringList{"ChgGas\t1\t10\t'X'", "Delay\t7"};
        QTest::newRow("broken password") << QStringList{"QM-7T\t\xff\xff\xff\xff", "Delay\t7"};
        QTest::newRow("too many tokens") << QStringList{"Retry" + QString("\t1").repeated(60), "Delay\t7"};
        QTest::newRow("too long for the tokenizer")
            << QStringList{QString(33000, QLatin1Char('x')) + QStringLiteral("\tstray"), "Delay\t7"};
    }
    // Each after a DataLocation line, which no bad line after it changes.
    void badLinesAreSkippedAlone()
    {
        QFETCH(QStringList, lines);
        writeIni(QStringList{QStringLiteral("DataLocation\t/srv/mine")} + lines);
        gCommRetry = 5;
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gCommDelay, qint16(7));
        if (QTest::currentDataTag() == QLatin1String("retry word"))
            QCOMPARE(gCommRetry, qint16(3));  // the fallback
        else
            QCOMPARE(gCommRetry, qint16(5));
        QCOMPARE(gAccessPassword, QStringLiteral("qmt"));
        QCOMPARE(gDataLocation, QStringLiteral("/srv/mine"));
        QCOMPARE(UnreadableDataLocation(), QString());
    }

    // A line passed over as too long stands in the file the program writes until its setting is
    // changed in the run: then the new value is written in its place.
    void anUnreadLineGivesWayToAChange()
    {
        const QString suffix = QStringLiteral("Factory Record Suffix\t") + QString(33000, QLatin1Char('s'));
        const QString retry = QStringLiteral("Retry") + QStringLiteral("\t1").repeated(60);
        writeIni({suffix, retry, QStringLiteral("Delay\t7")});
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gFactoryRecordSuffix, QString());
        gFactoryRecordSuffix = QStringLiteral("-B");
        QVERIFY(WriteSettingsFile());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gFactoryRecordSuffix, QStringLiteral("-B"));
        QCOMPARE(gCommDelay, qint16(7));
        const QByteArray written = readAll(SettingsFilePath());
        QVERIFY(written.contains("\r\n" + retry.toLatin1() + "\r\n"));
        QVERIFY(!written.contains("\r\nRetry\t3\r\n"));
        QVERIFY(!written.contains(QByteArray(1000, 's')));
    }

    void readingRules()
    {
        writeIni({"timeout\t7", "TIME OUT\t9", "SERIAL LOG FILE\ton", "Retry\t2.5", "Delay\t50 ;note",
                  "CalUnitOnWait\t3.5", "Prt Width\t150\t0", "Calib. Range\t0\t1.5",
                  "Font\t'Arial'\tbig\ttrue\tTRUE\tyes", "Gas Inst\tone\t'X'",
                  "Gas Inst\t1\t'NEW'\tTRUE\tTrue\t2\t'ppm'\t1\t2\t-1\t-1\t0.01\t10\t5\t6\t255",
                  "Gas Inst\t6\t'Temp'\tTRUE\tTrue\t2\t'C'\t41\t42\t43\t44", "ChgGas\t6\t9\t'Z'\tTRUE",
                  "QM-7T", "DataLocation", "LIMITDAYS\t30", "Completely View\tFalse", "Size Values\t2\t9000\t6000",
                  "Data Select\tTrue\tfalse\tTRUE"});
        gDataLocation = QStringLiteral("/keep");
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gCommTimeout, qint16(7));
        QVERIFY(gKeepSerialLogs);
        QCOMPARE(gCommRetry, qint16(2));
        QCOMPARE(gCommDelay, qint16(0));  // the comment took the value
        QCOMPARE(gCalUnitOnWait, qint16(4));
        QCOMPARE(gPrintLineWidths[0], 150.0f);
        QCOMPARE(gPrintLineWidths[1], 0.0f);
        QCOMPARE(gCalibRange[0], 0.0f);
        QCOMPARE(gCalibRange[1], 2.0f);
        QCOMPARE(gAppFont.name, QStringLiteral("Arial"));
        QCOMPARE(gAppFont.size, 9.0);
        QVERIFY(gAppFont.bold && gAppFont.italic && !gAppFont.underline);
        QCOMPARE(gDefaultInstrument.gasName(0), QStringLiteral("NEW"));
        QVERIFY(gGasLocked[0]);
        QCOMPARE(gDefaultInstrument.Stel(0), -101.0f);
        QCOMPARE(gDefaultInstrument.GasDesit(0), 0.01f);
        QCOMPARE(gFactAutoCal[0], 6.0f);
        QCOMPARE(gGraphColors[0], 255);
        QCOMPARE(gDefaultInstrument.Warning(5), 41.0f);
        QCOMPARE(gDefaultInstrument.Twa(5), 44.0f);
        QVERIFY(gGasLocked[5]);
        QCOMPARE(gGasCatalog[5][8].Name, QStringLiteral("Z"));
        QCOMPARE(gAccessPassword, QStringLiteral("qmt"));
        QCOMPARE(gDataLocation, QStringLiteral("/keep"));
        QCOMPARE(gLimitDays, qint16(30));
        QVERIFY(!gCompletelyView);
        QCOMPARE(gMainWindowSettings.WindowState, qint16(2));
        QCOMPARE(gMainWindowSettings.Width, 9000.0f);
        QVERIFY(gMainWindowSettings.DataSelect[0] && !gMainWindowSettings.DataSelect[1]
                && gMainWindowSettings.DataSelect[2]);
        // The program never sets LIMITDAYS, but the user's line stays, after the keys it writes, through
        // any number of exits.
        QVERIFY(WriteSettingsFile());
        QVERIFY(readAll(SettingsFilePath()).endsWith("\r\nDataLocation\t/keep\r\nLIMITDAYS\t30\r\n"));
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QVERIFY(WriteSettingsFile());
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gLimitDays, qint16(30));
        QCOMPARE(readAll(SettingsFilePath()).count("LIMITDAYS"), 1);
    }

    void softResetKeepsTheFileValues()
    {
        gDefaultInstrument.setGasFullScale(0, 200);
        gAccessPassword = QStringLiteral("secret");
        SetProgramDefaults();
        QCOMPARE(gDefaultInstrument.GasFullScale(0), 200.0f);
        QCOMPARE(gAccessPassword, QStringLiteral("secret"));
    }

    void writeFailureKeepsTheOldFile()
    {
        gStartFolder = dir.filePath(QStringLiteral("no/such/folder"));
        QString error;
        QVERIFY(!WriteSettingsFile(&error));
        QVERIFY(!error.isEmpty());
    }

    void scrambling()
    {
        QCOMPARE(ScrambleText(QStringLiteral("abc")), QStringLiteral("GLILKL"));
        QCOMPARE(UnscrambleText(QStringLiteral("GLILKLX")), QStringLiteral("abc"));
        const QString twice = ScrambleText(ScrambleText(QStringLiteral("Pass word~")));
        QCOMPARE(twice.size(), 40);
        for (QChar c : twice)
            QVERIFY(c >= QLatin1Char('F') && c <= QLatin1Char('Z'));
        QCOMPARE(UnscrambleText(UnscrambleText(twice)), QStringLiteral("Pass word~"));
        bool ok = true;
        UnscrambleText(QStringLiteral("\xff\xff"), &ok);
        QVERIFY(!ok);
    }

    // The longest password the password window's box holds, in letters of three bytes: its line is
    // longer than the tokenizer takes, and still read whole, the lines after it too.
    void theLongestPasswordIsReadWhole()
    {
        const QString password(32767, QChar(0x30D1));  // as many as a line edit holds
        gAccessPassword = password;
        gDataLocation = dir.filePath(QStringLiteral("after"));
        QVERIFY(WriteSettingsFile());
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        QCOMPARE(gAccessPassword, password);
        QCOMPARE(gDataLocation, dir.filePath(QStringLiteral("after")));
    }

    // A U+FEFF at a password's start or end, or alone, is a letter of it: the password comes back
    // whole at the next start, written and read under either interface language.
    void aByteOrderMarkInThePasswordIsKept_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("password");
        for (const bool japanese : {false, true}) {
            const char *language = japanese ? "Japanese" : "English";
            QTest::addRow("first, %s", language) << japanese << QStringLiteral(u"\uFEFFsecret");
            QTest::addRow("last, %s", language) << japanese << QStringLiteral(u"secret\uFEFF");
            QTest::addRow("alone, %s", language) << japanese << QStringLiteral(u"\uFEFF");
            QTest::addRow("twice first, once last, %s", language) << japanese << QStringLiteral(u"\uFEFF\uFEFF\u30D1\uFEFF");
        }
    }
    void aByteOrderMarkInThePasswordIsKept()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, password);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        startDefaults(dir.path());
        gAccessPassword = password;
        QVERIFY(WriteSettingsFile());
        startDefaults(dir.path());
        QVERIFY(ReadSettingsFile());
        SetResLanguage(ResLanguage::English);
        QCOMPARE(gAccessPassword, password);
    }

    // The password line as older versions wrote it (the password's bytes in the interface's code page,
    // scrambled twice) reads as it did; one the program writes now reads the same under either
    // interface language, at any length: as older versions wrote it where the password is ASCII and
    // one piece long.
    void passwordLines_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("password");
        QTest::newRow("older, Windows-1252") << "SJQJQJFKNKPKTJQKMKKKKKOK" << false << QStringLiteral(u"Gr\u00FC\u00DFe\u20AC");
        QTest::newRow("older, code page 932")
            << "OJUJOJFKUJIKMKHKKKMKJKPKOKQKLKQKGLUKOKFL" << true << QStringLiteral(u"\u30D1\u30B9\u30EF\u30FC\u30C9");
        QTest::newRow("ASCII") << ScrambleText(ScrambleText(QStringLiteral("Pass word~"))) << true << "Pass word~";
        for (const int length : {1, 511, 512, 513, 5000})
            for (const bool japanese : {false, true})
                QTest::addRow("%d letters, %s", length, japanese ? "Japanese" : "English")
                    << QString() << japanese << QStringLiteral(u"\u00E9\u30D1\u20AC\u0434").repeated(length).left(length);
    }
    void passwordLines()
    {
        QFETCH(QString, value);
        QFETCH(bool, japanese);
        QFETCH(QString, password);
        if (value.isEmpty()) {
            SetResLanguage(japanese ? ResLanguage::English : ResLanguage::Japanese);
            value = ScrambledPassword(password);
        }
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        QCOMPARE(UnscrambledPassword(value), std::optional<QString>(password));
        if (QTest::currentDataTag() == QLatin1String("ASCII"))
            QCOMPARE(ScrambledPassword(password), value);
        SetResLanguage(ResLanguage::English);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
