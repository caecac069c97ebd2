/*
 * Checks the lookup of the program's texts by number: that the English and Japanese tables match,
 * and how a stored text becomes the one shown. Some checks go through GetResText and its variants;
 * others read the tables directly, because a lookup has already filled in the arguments and the
 * model name. Language and model name are state that outlasts a call, so init() sets both again
 * before each test function and data row, and a test may change them without restoring them.
 */
#include <QtTest>

#include "core/ResourceStrings.h"
#include "core/ResourceTables.h"
#include "core/VbDate.h"

// Every id of one table, to compare the tables with each other.
static QList<int> ids(const ResourceEntry *table, int size)
{
    // Table order and duplicates are kept, so the sorting and uniqueness checks on this list hold
    // for the table itself.
    QList<int> out;
    for (int i = 0; i < size; ++i)
        out << table[i].id;
    return out;
}

class TestResourceStrings : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        SetResLanguage(ResLanguage::English);
        SetResModelName(QStringLiteral("QM-7T"));
    }

    void tablesHaveTheSameIds()
    {
        QList<int> en = ids(kResourceTableEn, kResourceTableEnSize);
        QList<int> ja = ids(kResourceTableJa, kResourceTableJaSize);
        // Comparing the tables with each other would not notice an entry dropped from both; the
        // fixed count does. It has to change whenever a text is added or removed.
        QCOMPARE(en.size(), 818);
        QVERIFY(std::is_sorted(en.begin(), en.end()));
        QVERIFY(std::is_sorted(ja.begin(), ja.end()));
        // Looking at neighbours finds every duplicate only because the list is sorted.
        QVERIFY(std::adjacent_find(en.begin(), en.end()) == en.end());
        // Takes out one entry only: a second 9100 would stay in the list and fail the comparison.
        ja.removeOne(9100);  // the Japanese table alone has the header of the trend-search window
        QCOMPARE(ja, en);
        for (int id : en) {
            QVERIFY2(!GetResText(id).isEmpty(), qPrintable(QString::number(id)));
            QVERIFY(ResTextExists(id));
        }
    }

    void englishTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("99") << 99 << "It has already started.";
        QTest::newRow("101") << 101 << "EN";
        QTest::newRow("5001") << 5001 << "QM-7T - Data Logger Management Program";
        QTest::newRow("5217") << 5217 << "Gas|Enable|Current Reading";
        QTest::newRow("5373") << 5373 << "End ?";
        QTest::newRow("5702 ends in CR LF") << 5702
            << "Comma csv (*.csv)|*.csv|Tab csv (*.csv)|*.csv|Text Comma (*.txt)|*.txt|"
               "CAT unit is %LEL with the separation output (*.csv)|*.csv\r\n";
        QTest::newRow("8028") << 8028 << QString::fromUtf8("STEL\u30fbTWA Function");
        QTest::newRow("8039 keeps its blanks") << 8039 << "Export      csv file";
        QTest::newRow("9101") << 9101 << "Return";
        QTest::newRow("20017") << 20017 << "Buzzer silence";
    }
    void englishTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(GetResText(id), text);
    }

    void japaneseTable()
    {
        SetResLanguage(ResLanguage::Japanese);
        QCOMPARE(GetResText(101), QStringLiteral("JP"));
        QCOMPARE(GetResText(102), QStringLiteral("QM-7T"));
        QCOMPARE(GetResText(5001), QString::fromUtf8("QM-7T ﾃﾞｰﾀﾛｶﾞﾏﾈｰｼﾞﾒﾝﾄﾌﾟﾛｸﾞﾗﾑ"));
        QVERIFY(GetResText(9100) == QStringLiteral("frmIntermittence"));
        QCOMPARE(GetResText(2001, {QStringLiteral("SnapShot")}), QString::fromUtf8("新ﾃﾞｰﾀ受信! ﾃﾞｰﾀ名 - SnapShot"));
        QCOMPARE(GetResText(30004, {QStringLiteral("a.Dat: x")}), QString::fromUtf8("ログのデータを読み取れません: a.Dat: x"));
        QVERIFY(GetResText(5702).endsWith(QLatin1String("\r\n")));
        // Written in Japanese (a few codes and labels stay as they are), with the model string
        // where the English text has it.
        int unchanged = 0;
        // The stored texts are needed for the check of the argument marks: a lookup without
        // arguments replaces the marks with nothing.
        QHash<int, QString> jaRaw;
        for (int i = 0; i < kResourceTableJaSize; ++i)
            jaRaw.insert(kResourceTableJa[i].id, QString::fromUtf8(kResourceTableJa[i].text));
        for (int i = 0; i < kResourceTableEnSize; ++i) {
            const int id = kResourceTableEn[i].id;
            const QString en = QString::fromUtf8(kResourceTableEn[i].text);
            bool ok = false;
            const QString ja = GetResTextChecked(id, &ok);
            QVERIFY(ok);
            if (ja == en)
                ++unchanged;
            // Looked-up Japanese can be counted against stored English because init() set the
            // model to the very string the tables contain.
            QCOMPARE(ja.count(QLatin1String("QM-7T")), en.count(QLatin1String("QM-7T")));
            // what the English text says of its arguments, the Japanese says too
            for (int arg = 1; arg <= 9; ++arg) {
                // Gives "~1" to "~9". A mark present in only one language fails, but its position
                // and number of uses may differ.
                const QString mark = QStringLiteral("~%1").arg(arg);
                QVERIFY2(jaRaw.value(id).contains(mark) == en.contains(mark), qPrintable(QString::number(id) + mark));
            }
        }
        QVERIFY2(unchanged < 50, qPrintable(QString::number(unchanged)));
        // Text 101 differs between the tables, so it tells which one is in use. German stands for
        // a locale without a table of its own, which gets English.
        SetResLanguage(ResLanguageForLocale(QLocale(QLocale::Japanese, QLocale::Japan)));
        QCOMPARE(GetResText(101), QStringLiteral("JP"));
        SetResLanguage(ResLanguageForLocale(QLocale(QLocale::German, QLocale::Germany)));
        QCOMPARE(GetResText(101), QStringLiteral("EN"));
    }

    // A katakana word ends in its long mark in every text or in none ("フォルダー", never "フォルダ" too).
    void oneSpellingOfEachKatakanaWord()
    {
        // Full-width katakana and the long mark. The middle dot U+30FB is left out, so it
        // separates words; half-width katakana is not matched.
        const QRegularExpression run(QStringLiteral("[\u30a1-\u30fa\u30fc]+"));
        QSet<QString> endings;
        for (int i = 0; i < kResourceTableJaSize; ++i) {
            const QString text = QString::fromUtf8(kResourceTableJa[i].text);
            for (auto m = run.globalMatch(text); m.hasNext();) {
                const QString word = m.next().captured();
                // Stores each ending of three or more characters, so a word is also found inside a
                // compound: "データフォルダ" yields "フォルダ", which then clashes with "フォルダー" elsewhere.
                for (qsizetype from = 0; from + 2 < word.size(); ++from)
                    endings.insert(word.mid(from));
            }
        }
        QStringList both;
        // An ending that starts with the long mark was cut in the middle of a syllable, so it is
        // no word to compare.
        for (const QString &ending : std::as_const(endings))
            if (!ending.endsWith(u'\u30fc') && !ending.startsWith(u'\u30fc') && endings.contains(ending + u'\u30fc'))
                both << ending;
        QVERIFY2(both.isEmpty(), qPrintable(both.join(u' ')));
    }

    void escapes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arg and line break") << 5327 << QVariantList{QStringLiteral("X1")}
                                            << "Delete sample X1.\r\nReady?";
        // The number in the mark picks the argument, not its place in the text: here the second
        // argument is shown first.
        QTest::newRow("arguments in their order") << 300 << QVariantList{QStringLiteral("PC"), QStringLiteral("bob")}
                                                  << "A data base is being used for bob on PC.";
        QTest::newRow("missing argument is empty") << 5519 << QVariantList{QStringLiteral("D")}
                                                   << "---Instrument Download Finished---. Date = D[Time = ]\r\n";
        // The argument itself looks like marks and must come out unchanged, so inserted text is
        // not expanded again.
        QTest::newRow("argument is not rescanned") << 5327 << QVariantList{QStringLiteral("~1~c~")}
                                                   << "Delete sample ~1~c~.\r\nReady?";
        QTest::newRow("tabs") << 6020 << QVariantList{1, 2} << "1\t2\t\t ... FAIL.";
        QTest::newRow("number argument") << 5638 << QVariantList{2.5} << "Remaining 2.5 Day";
        // Written "True", unlike QVariant's own conversion, which gives "true".
        QTest::newRow("bool argument") << 5549 << QVariantList{true} << "R : True";
        // Month, day, year without leading zeros, though fromParts takes the year first.
        QTest::newRow("date argument") << 5549 << QVariantList{QVariant::fromValue(VbDate::fromParts(2024, 3, 5))}
                                       << "R : 3/5/2024";
    }
    void escapes()
    {
        QFETCH(int, id);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(GetResText(id, args), expected);
    }

    void modelName()
    {
        QCOMPARE(GetResText(5052), QStringLiteral("QM-7T Status"));
        SetResModelName(QStringLiteral("QM-7TPro"));
        QCOMPARE(GetResText(5052), QStringLiteral("QM-7TPro Status"));
        // Inserted arguments are covered too.
        QCOMPARE(GetResText(5549, {QStringLiteral("QM-7T")}), QStringLiteral("R : QM-7TPro"));
        // The model set is still "QM-7TPro" here; the name passed in takes precedence over it for
        // this call.
        QCOMPARE(GetResTextForModel(5401, QStringLiteral("QM-7T")),
                 QStringLiteral("QM-7T Start Automatic Download.\r\n"));
        QCOMPARE(GetResTextForModel(5052, QStringLiteral("QM-7TX")), QStringLiteral("QM-7TX Status"));
    }

    void missingIdIsAnError()
    {
        for (int id : {5259, 5260, 5375, 5376, 5599, -1, 0, 32767}) {
            // Starts as true so that the check below proves the lookup itself cleared it.
            bool ok = true;
            QCOMPARE(GetResTextChecked(id, &ok), QString());
            QVERIFY(!ok);
            QVERIFY(!ResTextExists(id));
            // The plain lookup gives an empty string for an unknown id, so a caller that must
            // notice the gap needs GetResTextChecked or ResTextExists.
            QCOMPARE(GetResText(id), QString());
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include must follow because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestResourceStrings)
#include "tst_resourcestrings.moc"
