/*
 * Checks how clsToken cuts one line of text into tokens once its delimiter, quote and comment
 * characters are registered. Qt Test calls init() before each test function and each data row, so
 * the shared t starts with the same three characters and an unused table. A test then passes a
 * line to setSource() and reads back the count, the slots and the source. The last two tests build
 * their own objects, to try other characters and the limits of the delimiter table.
 */
#include <QtTest>

#include "core/clsToken.h"

class TestToken : public QObject {
    Q_OBJECT
    clsToken t;

    // Stops at TokenCount(), because slots past the count can still hold text that is not a token
    // of this line.
    QStringList tokens() const
    {
        QStringList out;
        for (int i = 0; i < t.TokenCount(); ++i)
            out << t.Tokens(i);
        return out;
    }

private slots:
    void init()
    {
        // A new object drops whatever the row before left in the slots; the check of the slot
        // after the last token relies on that.
        t = clsToken();
        t.AddDelimiters(QStringLiteral(","));
        t.AddStrings(QStringLiteral("'"));
        t.AddComments(QStringLiteral(";"));
    }

    void lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("afterTokens");  // text at index TokenCount (comment rest)
        QTest::newRow("runs of delimiters") << "a,,b" << QStringList{"a", "b"} << "";
        QTest::newRow("leading and trailing") << ",a," << QStringList{"a"} << "";
        QTest::newRow("empty") << "" << QStringList{} << "";
        QTest::newRow("quoted delimiter") << "'x,y'" << QStringList{"x,y"} << "";
        QTest::newRow("empty quotes") << "''" << QStringList{""} << "";
        QTest::newRow("text before quote dropped") << "p'q'" << QStringList{"q"} << "";
        QTest::newRow("open quote kept") << "a,'bc" << QStringList{"a", "bc"} << "";
        QTest::newRow("comment after delimiter") << "a,;rest" << QStringList{"a"} << "rest";
        // Text still waiting for its delimiter is lost when a comment begins, so a gives no token
        // here but does in "a,;rest".
        QTest::newRow("comment drops pending") << "a;rest" << QStringList{} << "rest";
        QTest::newRow("comment in quotes") << "'a;b'" << QStringList{"a;b"} << "";
        // init() registers only the single quote, so the double quote is plain text inside a quote
        // that stays open to the end of the line.
        QTest::newRow("any quote closes") << "'a\"b" << QStringList{"a\"b"} << "";
    }
    void lines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QFETCH(QString, afterTokens);
        QVERIFY(t.setSource(line));
        QCOMPARE(tokens(), expected);
        QCOMPARE(t.Tokens(t.TokenCount()), afterTokens);
        QCOMPARE(t.Source(), line);
    }

    void tableIsNotCleared()
    {
        QVERIFY(t.setSource(QStringLiteral("a,b,c")));
        QVERIFY(t.setSource(QStringLiteral("d")));
        // The second line overwrites slot 0 alone. Only the count tells current tokens from old
        // text.
        QCOMPARE(t.TokenCount(), qint16(1));
        QCOMPARE(t.Tokens(0), QStringLiteral("d"));
        QCOMPARE(t.Tokens(1), QStringLiteral("b"));
        QCOMPARE(t.Tokens(2), QStringLiteral("c"));
    }

    void tooManyTokens()
    {
        QStringList parts;
        for (int i = 0; i < 51; ++i)
            parts << QString::number(i);
        QVERIFY(t.setSource(parts.join(QLatin1Char(','))));
        QCOMPARE(t.TokenCount(), qint16(51));
        QCOMPARE(t.Tokens(49), QStringLiteral("49"));
        QCOMPARE(t.Tokens(50), QString());  // index 50 always reads ""
        // Slot 50 still accepts a write; 51 is the first index refused.
        QVERIFY(!t.setTokens(51, QStringLiteral("x")));
        QVERIFY(t.setTokens(50, QStringLiteral("x")));
    }

    // A line that cannot be parsed leaves no tokens, whatever the line before it held: a caller that
    // looks at the tokens never takes the previous line's for its own.
    void aFailedLineLeavesNoTokens_data()
    {
        QStringList parts;
        for (int i = 0; i < 51; ++i)
            parts << QString::number(i);
        QTest::addColumn<QString>("line");
        QTest::newRow("52 tokens") << parts.join(QLatin1Char(',')) + QStringLiteral(",51");
        // The 51 tokens fit, but the comment text would need a slot after them, so the whole line
        // fails.
        QTest::newRow("a comment past 51 tokens") << parts.join(QLatin1Char(',')) + QStringLiteral(",;c");
        QTest::newRow("32768 characters") << QString(32768, QLatin1Char('x'));
        // The limit is on the line as a whole: a short token at the end does not make it
        // acceptable.
        QTest::newRow("33000 characters, then a token") << QString(33000, QLatin1Char('x')) + QStringLiteral(",stray");
    }
    void aFailedLineLeavesNoTokens()
    {
        QFETCH(QString, line);
        // Two tokens are stored first, so a count of 0 afterwards can only come from the failed
        // line.
        QVERIFY(t.setSource(QStringLiteral("DataLocation,/srv/data")));
        QVERIFY(!t.setSource(line));
        QCOMPARE(t.TokenCount(), qint16(0));
        QCOMPARE(t.Source(), line);
        QVERIFY(t.setSource(QString(32767, QLatin1Char('x'))));  // the longest line parses
        QCOMPARE(t.TokenCount(), qint16(1));
    }

    void configuration()
    {
        clsToken plain;
        QVERIFY(plain.setSource(QStringLiteral(" a b ")));
        // With nothing registered, the whole line is one token and its blanks are kept.
        QCOMPARE(plain.TokenCount(), qint16(1));
        QCOMPARE(plain.Tokens(0), QStringLiteral(" a b "));
        // Registers the digits 0 to 9 and then ':', the character that follows 9, as the eleventh
        // entry.
        for (int i = 0; i < 11; ++i)
            plain.AddDelimiters(QString(QChar(u'0' + i)));
        QCOMPARE(plain.Delimiters(9), QStringLiteral("9"));
        QCOMPARE(plain.Delimiters(10), QString());  // the eleventh is ignored
        plain.setDelimiters(10, QStringLiteral("x"));
        QCOMPARE(plain.Delimiters(10), QString());
        plain.ClearDelimiters();
        QCOMPARE(plain.Delimiters(0), QString());
        // An entry of two characters never matches; a character in two tables takes the higher class.
        plain.AddDelimiters(QStringLiteral(",,"));
        plain.AddDelimiters(QStringLiteral("|"));
        plain.AddComments(QStringLiteral("|"));
        QVERIFY(plain.setSource(QStringLiteral("a,,b|c")));
        // The commas are plain text and | starts a comment, so "a,,b" is still pending and is
        // dropped, and the comment text lands in slot 0.
        QCOMPARE(plain.TokenCount(), qint16(0));
        QCOMPARE(plain.Tokens(0), QStringLiteral("c"));
    }

    void settingsFileSetup()
    {
        clsToken s;
        s.AddComments(QStringLiteral(";"));
        s.AddDelimiters(QStringLiteral("\t"));
        s.AddStrings(QStringLiteral("'"));
        QVERIFY(s.setSource(QStringLiteral("Delay\t50 ;note")));
        // A blank is no delimiter here: "50 " is still pending when the comment starts and is
        // lost. The tab in the next line completes it.
        QCOMPARE(s.TokenCount(), qint16(1));
        QVERIFY(s.setSource(QStringLiteral("Delay\t50\t;note")));
        QCOMPARE(s.TokenCount(), qint16(2));
        QCOMPARE(s.Tokens(1), QStringLiteral("50"));
        QVERIFY(s.setSource(QStringLiteral("Font\t'a\tb;c'\t\t9")));
        // The tab and semicolon inside the quotes are kept, and the two tabs before 9 act as one
        // delimiter.
        QCOMPARE(s.TokenCount(), qint16(3));
        QCOMPARE(s.Tokens(1), QStringLiteral("a\tb;c"));
    }
};

QTEST_GUILESS_MAIN(TestToken)
#include "tst_token.moc"
