/*
 * Checks the text rules for headers and IDs, the filler for blank IDs, SQL quoting, the parts of a
 * browse key, and the short date texts. Which ID characters pass depends on a global model name as
 * well as on the arguments, so the tests share that state and it is set again before each one. Key
 * checks judge one typed character and may rewrite it, while text checks judge a finished string
 * as it stands.
 */
#include <QtTest>

#include "core/BrowseKey.h"
#include "core/IdText.h"
#include "core/ResourceStrings.h"

class TestIdText : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and data row, so the model set in
    // idKeysWideModel() does not carry over.
    void init() { SetResModelName(QStringLiteral("QM-7T")); }

    void headerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letter # digit") << "A#1" << true;
        QTest::newRow("# letter digit") << "#A1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("brace") << "AB{" << false;
        QTest::newRow("code 255") << QString(QChar(255)) + "A" << false;
        QTest::newRow("non-ASCII later") << QStringLiteral("AB\u00e9") << false;
        QTest::newRow("dashes") << "-----" << true;
        QTest::newRow("control char") << "AB\t" << false;
    }
    void headerText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsHeaderTextValid(text), valid);
    }

    void headerKeys()
    {
        QVERIFY(IsHeaderKeyValid(8));
        QVERIFY(!IsHeaderKeyValid(13));
        QVERIFY(IsHeaderKeyValid('a'));
        QVERIFY(IsHeaderKeyValid('*'));
        // Stricter than the text check, which accepts a "#" after the first character, as in
        // "A#1".
        QVERIFY(!IsHeaderKeyValid('#'));
        QVERIFY(!IsHeaderKeyValid('~'));
    }

    void idKeysBasicModel()
    {
        // The key is passed by reference and may come back changed, here from 'a' to 'A', so it is
        // set afresh for each check. IsIdTextValid() does not convert, which is why "Ab" fails
        // below.
        qint16 k = 'a';
        QVERIFY(FilterIdKey(k, true, true));
        QCOMPARE(k, qint16('A'));
        k = '\'';
        QVERIFY(!FilterIdKey(k, true, true));
        k = 8;
        QVERIFY(FilterIdKey(k, true, true));
        k = '~';
        QVERIFY(!FilterIdKey(k, true, true));
        k = '/';
        QVERIFY(FilterIdKey(k, false, false));
        QVERIFY(IsIdTextValid(QStringLiteral("AB-12 <>_/"), true, true));
        QVERIFY(!IsIdTextValid(QStringLiteral("Ab"), true, true));
        QVERIFY(IsIdTextValid(QString(), true, true));
    }

    void idKeysWideModel()
    {
        SetResModelName(QStringLiteral("QM-7TPro"));
        qint16 k = 'a';
        QVERIFY(FilterIdKey(k, true, true));
        QCOMPARE(k, qint16('a'));
        k = '\'';
        QVERIFY(FilterIdKey(k, true, true));
        // The third argument decides on the apostrophe alone: without it "ab'" fails too, although
        // lower case is still allowed.
        QVERIFY(!FilterIdKey(k, true, false));
        k = '~';
        QVERIFY(FilterIdKey(k, true, true));
        k = 'a';
        QVERIFY(FilterIdKey(k, false, true));  // the caller did not allow the wide set
        QCOMPARE(k, qint16('A'));
        QVERIFY(IsIdTextValid(QStringLiteral("ab~'"), true, true));
        QVERIFY(!IsIdTextValid(QStringLiteral("ab'"), true, false));
        QVERIFY(!IsIdTextValid(QStringLiteral("ab"), false, true));
    }

    void blankIds()
    {
        QCOMPARE(BlankIdText(QStringLiteral("   "), IdUser), QString(16, QLatin1Char('-')));
        QCOMPARE(BlankIdText(QString(), IdStation), QString(16, QLatin1Char('-')));
        QCOMPARE(BlankIdText(QStringLiteral(" "), IdSerial), QString(20, QLatin1Char('-')));
        QCOMPARE(BlankIdText(QStringLiteral(" "), IdFolder), QStringLiteral("*"));
        // The 20 is a kind of ID, not a length, so the result is a single star.
        QCOMPARE(BlankIdText(QStringLiteral(" "), 20), QStringLiteral("*"));
        QCOMPARE(BlankIdText(QStringLiteral("  word "), IdUser), QStringLiteral("word"));
    }

    void sqlQuote()
    {
        QCOMPARE(SqlQuote(QStringLiteral("O'Neil "), 0), QStringLiteral("O''Neil "));
        QCOMPARE(SqlQuote(QString(), 16), QString(16, QLatin1Char(' ')));
        // A width of 0 means no padding, and text of blanks alone shrinks to nothing, while the
        // trailing blank of "O'Neil " is kept.
        QCOMPARE(SqlQuote(QStringLiteral("   "), 0), QString());
        QCOMPARE(SqlQuote(QStringLiteral("''"), 0), QStringLiteral("''''"));
    }

    void browseKeys()
    {
        bool ok = false;
        QCOMPARE(KeyNumber(QStringLiteral("12 T"), &ok), 12);
        QVERIFY(ok);
        QCOMPARE(KeyNumber(QString(), &ok), 0);
        QVERIFY(ok);
        KeyNumber(QStringLiteral("12T"), &ok);
        QVERIFY(!ok);
        KeyNumber(QStringLiteral("x T"), &ok);
        QVERIFY(!ok);
        QCOMPARE(KeyBase(QStringLiteral("12 T")), QStringLiteral("12"));
        // Without a blank to split at, the base is empty but the kind is the whole text, as "7I"
        // shows.
        QCOMPARE(KeyBase(QStringLiteral("ab")), QString());
        QCOMPARE(KeyKind(QStringLiteral("7 I")), QStringLiteral("I"));
        QCOMPARE(KeyKind(QStringLiteral("7I")), QStringLiteral("7I"));
    }

    void digitsAndDates()
    {
        QVERIFY(IsAllDigits(QStringLiteral("0123")));
        // Empty text passes, so a caller that needs a number must test for emptiness itself.
        QVERIFY(IsAllDigits(QString()));
        QVERIFY(!IsAllDigits(QStringLiteral("1 2")));
        QVERIFY(!IsAllDigits(QStringLiteral("1.2")));
        const VbDate d = VbDate::fromParts(2024, 3, 5, 7, 8, 9);
        QCOMPARE(MaxDateText(-118, d), QStringLiteral("-----"));
        QCOMPARE(MinDateText(12, VbDate::emptyDate()), QStringLiteral("*****"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(MaxDateText(12, d), QStringLiteral("03/05 07:08:09"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The month stays first under the German locale as well; only the separator follows the
        // locale.
        QCOMPARE(MinDateText(12, d), QStringLiteral("03.05 07:08:09"));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestIdText)
#include "tst_idtext.moc"
