// How exported text reaches other programs: cells quoted only where a spreadsheet needs it, the ANSI
// code page of the interface language, and a failure's reason in that language.
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/AnsiCodePage.h"
#include "core/CsvCell.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "core/ResourceTables.h"
#include "instrument/IdListFile.h"
#include "support/CsvRead.h"
#include "support/EditorText.h"

class TestExportText : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetResLanguage(ResLanguage::English); }

    void cells_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "," << "O'Brien 100%" << "O'Brien 100%";
        QTest::newRow("empty") << "," << "" << "";
        QTest::newRow("blanks kept") << "," << "  AB " << "  AB ";
        QTest::newRow("separator") << "," << "CH4(30,0ppm)" << "\"CH4(30,0ppm)\"";
        QTest::newRow("semicolon under comma") << "," << "O'Brien;100%" << "O'Brien;100%";
        QTest::newRow("semicolon separator") << ";" << "O'Brien;100%" << "\"O'Brien;100%\"";
        QTest::newRow("comma under semicolon") << ";" << "25,0 vol%" << "25,0 vol%";
        QTest::newRow("quotes doubled") << "," << "O'Brien \"J\"" << "\"O'Brien \"\"J\"\"\"";
        QTest::newRow("line feed") << "," << "SEP\n1" << "\"SEP\n1\"";
        QTest::newRow("carriage return") << "\t" << "a\rb" << "\"a\rb\"";
        QTest::newRow("tab separator") << "\t" << "a,b;c" << "a,b;c";
        QTest::newRow("tab inside") << "\t" << "a\tb" << "\"a\tb\"";
        // stored texts go out as stored, their digits of any script included
        QTest::newRow("full-width digits") << "," << QString::fromUtf8("ＳＴ１２３") << QString::fromUtf8("ＳＴ１２３");
        QTest::newRow("Arabic-Indic digits") << "," << QString::fromUtf8("CO(٥٠٠ppm)") << QString::fromUtf8("CO(٥٠٠ppm)");
        QTest::newRow("Persian digits and a direction mark") << "\t" << QString::fromUtf8("\u200E۱۲-۳")
                                                             << QString::fromUtf8("\u200E۱۲-۳");
    }
    void cells()
    {
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(CsvCell(text, separator), cell);
        // A reader that knows the separator gets the text back as one cell.
        const QList<QStringList> read = ReadCsv(CsvLine({text, QStringLiteral("x")}, separator), separator);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0], (QStringList{text, QStringLiteral("x")}));
    }

    void englishIsWindows1252()
    {
        SetResLanguage(ResLanguage::English);
        QCOMPARE(EncodeAnsi(QStringLiteral(u"25.0 \u00B0C \u20AC \u30C7")), QByteArray("25.0 \xB0" "C \x80 ?"));
        QCOMPARE(DecodeAnsi(QByteArray("\xB0\x80")), QStringLiteral(u"\u00B0\u20AC"));
    }

    // Every Japanese text of the program survives code page 932, read by a converter apart from ours;
    // a character the code page lacks is a single '?'.
    void japaneseIsCodePage932()
    {
        SetResLanguage(ResLanguage::Japanese);
        int checked = 0;
        for (int i = 0; i < kResourceTableJaSize; ++i) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(kResourceTableJa[i].text));
            const QByteArray bytes = EncodeAnsi(text);
            const std::optional<QString> back = DecodeCp932(bytes);
            QVERIFY2(back, qPrintable(QString::number(kResourceTableJa[i].id)));
            QCOMPARE(*back, text);
            QCOMPARE(DecodeAnsi(bytes), text);
            ++checked;
        }
        QVERIFY(checked > 500);
        QCOMPARE(EncodeAnsi(QStringLiteral(u"\u540D\u524D")), QByteArray("\x96\xBC\x91\x4F"));
        QCOMPARE(EncodeAnsi(QStringLiteral(u"A\u00E9\u20ACB\U0001F600C")), QByteArray("A??B?C"));
    }

    // Code page 932 keeps every byte 0x00-0x7F as that character, control characters among them,
    // also beside double-byte characters whose second byte lies in that range ("表" is 0x95 0x5C).
    void japaneseKeepsEveryAsciiByte()
    {
        SetResLanguage(ResLanguage::Japanese);
        QByteArray ascii;
        for (int b = 0; b < 0x80; ++b)
            ascii += char(b);
        const QString text = QString::fromLatin1(ascii);
        QCOMPARE(EncodeAnsi(text), ascii);
        QCOMPARE(EncodeAnsiWhole(text), std::optional<QByteArray>(ascii));
        QCOMPARE(DecodeAnsi(ascii), text);
        QCOMPARE(DecodeCp932(ascii), std::optional<QString>(text));

        const QString mixed = QStringLiteral(u"SEP\u001A\u001C\u007F\u8868\u001A\u540D\u007F");
        const QByteArray bytes("SEP\x1A\x1C\x7F\x95\x5C\x1A\x96\xBC\x7F");
        QCOMPARE(EncodeAnsi(mixed), bytes);
        QCOMPARE(EncodeKeptText(mixed), bytes);
        QCOMPARE(DecodeAnsi(bytes), mixed);
        QCOMPARE(DecodeKeptText(bytes), mixed);
        QCOMPARE(DecodeCp932(bytes), std::optional<QString>(mixed));
        // a lead byte without its second byte is no character, and takes no control character with it
        QCOMPARE(DecodeAnsi(QByteArray("\x95\x1A" "A")).right(2), QStringLiteral(u"\u001AA"));
    }

    // A kept file holds every text: in the interface's code page when that holds it, else in UTF-8
    // behind a byte-order mark; read back by a converter apart from ours. An ID list of the text reads
    // back under either interface language.
    void keptTextHoldsEveryCharacter_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("English, Windows-1252") << false << QStringLiteral(u"25.0 \u00B0C \u20AC Bogot\u00E1") << false;
        QTest::newRow("English, a Japanese label") << false << QStringLiteral(u"\u2605 gas1 \u30AC\u30B9\u540D") << true;
        QTest::newRow("Japanese, code page 932") << true << QStringLiteral(u"\u2605 gas1 \u30AC\u30B9\u540D") << false;
        QTest::newRow("Japanese, Latin letters") << true << QStringLiteral(u"Jos\u00E9 \u00FA\u00F4 \u540D") << true;
        // code page 932's bytes C3 BD are also UTF-8 of another letter
        QTest::newRow("Japanese, half-width katakana") << true << QStringLiteral(u"\uFF83\uFF7D") << false;
    }
    void keptTextHoldsEveryCharacter()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        const QByteArray bytes = EncodeKeptText(text);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
        QCOMPARE(DecodeExport(bytes, japanese), std::optional<QString>(text));
        QCOMPARE(DecodeKeptText(bytes), text);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Users.csv"));
        const QStringList ids{text, QStringLiteral("USER,2")};
        QVERIFY(IdListFile::Write(path, ids));
        QCOMPARE(IdListFile::Read(path, 10), std::optional<QStringList>(ids));
        // the list the program wrote says its encoding: the other interface language reads it the same
        SetResLanguage(japanese ? ResLanguage::English : ResLanguage::Japanese);
        QCOMPARE(IdListFile::Read(path, 10), std::optional<QStringList>(ids));
    }

    // A station or user list as an editor saves it, in each encoding the program reads under either
    // interface language and with each line end, a last line without its end too.
    void idListsAsEditorsSaveThem_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineEnd");
        for (const bool japanese : {false, true})
            for (const QString &encoding : TestSupport::editorEncodings())
                for (const auto &[name, end] : TestSupport::editorLineEnds())
                    if (encoding != QLatin1String(japanese ? "Windows-1252" : "code page 932"))
                        QTest::newRow(qPrintable((japanese ? QStringLiteral("Japanese, ") : QStringLiteral("English, "))
                                                 + encoding + QStringLiteral(", ") + name))
                            << japanese << encoding << end;
    }
    void idListsAsEditorsSaveThem()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, encoding);
        QFETCH(QString, lineEnd);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        QStringList ids{QStringLiteral(u"Café 1"), QStringLiteral("B,2"), QString()};
        if (encoding != QLatin1String("Windows-1252"))
            ids[0] = QStringLiteral(u"ステーション ｶﾅ 表");
        const QString text = QStringLiteral("1,") + ids[0] + lineEnd + QStringLiteral("2,") + ids[1] + lineEnd
                             + QStringLiteral("3,") + lineEnd + QStringLiteral("4,last");
        ids << QStringLiteral("last");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Users.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(TestSupport::editorBytes(text, encoding)) > 0);
        f.close();
        QCOMPARE(IdListFile::Read(path, 10), std::optional<QStringList>(ids));
        QCOMPARE(IdListFile::Read(path, 2), std::optional<QStringList>(ids.mid(0, 2)));
    }

    // A list that does not decode whole is not read in part: the reason names the code page that
    // the interface language reads.
    void idListsNotWholeTextAreRefused_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QByteArray>("bytes");
        const QString list = QStringLiteral("1,USER A\r\n2,USER B");
        const QByteArray ascii = list.toLatin1();
        QTest::newRow("UTF-16LE, the last character cut") << false << TestSupport::editorBytes(list, "UTF-16LE").chopped(1);
        QTest::newRow("UTF-16 without its mark") << false << TestSupport::utf16Units(list, false);
        QTest::newRow("UTF-16, a lone surrogate") << true << "\xFF\xFE" + TestSupport::utf16Units(list + QChar(0xDC00), false);
        QTest::newRow("UTF-8 mark, bytes that are no character") << false << "\xEF\xBB\xBF" + ascii + "\xC3";
        QTest::newRow("Japanese, a lead byte without its second") << true << ascii + "\x83";
        QTest::newRow("Japanese, a byte that is no character") << true << ascii + "\xA0";
        QTest::newRow("Japanese, Windows-1252 text") << true << QByteArray("1,Caf\xE9,2\r\n");
    }
    void idListsNotWholeTextAreRefused()
    {
        QFETCH(bool, japanese);
        QFETCH(QByteArray, bytes);
        SetResLanguage(japanese ? ResLanguage::Japanese : ResLanguage::English);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Users.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        QString error;
        QCOMPARE(IdListFile::Read(path, 10, &error), std::nullopt);
        QCOMPARE(error, QDir::toNativeSeparators(path) + QStringLiteral(": ")
                            + GetResText(30380, {japanese ? QStringLiteral(u"\u30B3\u30FC\u30C9\u30DA\u30FC\u30B8 932") : QStringLiteral("Windows-1252")}));
    }

    // "<file>: <reason>", the file with its whole path, the reason in the interface language.
    void failureReasons_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder, English") << int(ResLanguage::English) << "no-such-folder/old.csv"
                                                 << "No such file or directory";
        QTest::newRow("missing folder, Japanese") << int(ResLanguage::Japanese) << "no-such-folder/old.csv"
                                                  << QString::fromUtf8(u8"指定されたパスが見つかりません。");
        QTest::newRow("a folder there, English") << int(ResLanguage::English) << "folder.csv" << "Is a directory";
        QTest::newRow("a folder there, Japanese") << int(ResLanguage::Japanese) << "folder.csv"
                                                  << QString::fromUtf8(u8"同じ名前のフォルダーがあります。");
    }
    void failureReasons()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
        SetResLanguage(ResLanguage(language));
        QSaveFile file(dir.filePath(name));
        QVERIFY(!file.open(QIODevice::WriteOnly));
        QCOMPARE(FileFailureText(file), QDir::toNativeSeparators(dir.filePath(name)) + QStringLiteral(": ") + reason);
    }
};

QTEST_MAIN(TestExportText)
#include "tst_exporttext.moc"
