#include <QtTest>

#include "core/FormatPattern.h"
#include "core/GeneralDate.h"
#include "core/LocaleNumbers.h"

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void dotLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!DecimalIsComma());
        QCOMPARE(ListSeparator(), QStringLiteral(","));
        bool ok = false;
        QCOMPARE(ParseSingle(QStringLiteral("2.5"), &ok), 2.5f);
        QVERIFY(ok);
        ParseSingle(QStringLiteral("1,000"), &ok);
        QVERIFY(!ok);  // no group separators in files and replies
    }

    void commaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(DecimalIsComma());
        QCOMPARE(ListSeparator(), QStringLiteral(";"));
        bool ok = false;
        QCOMPARE(ParseSingle(QStringLiteral(" 2.5 "), &ok), 2.5f);
        QVERIFY(ok);
        QCOMPARE(ParseSingle(QStringLiteral("2,5"), &ok), 2.5f);
        QVERIFY(IsNumericDot(QStringLiteral(" 2.5 ")));
        QCOMPARE(SingleToText(2.5f), QStringLiteral("2.5"));
    }

    void numberPatterns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("##0.0") << "en_US" << 4.25 << "##0.0" << "4.3";
        QTest::newRow("#0 whole") << "en_US" << 12.0 << "#0" << "12";
        QTest::newRow("0.00 small") << "en_US" << 0.5 << "0.00" << "0.50";
        QTest::newRow("000 pads") << "en_US" << 7.0 << "000" << "007";
        QTest::newRow("# drops zeros") << "en_US" << 2.5 << "0.0##" << "2.5";
        QTest::newRow("#.0 no lead") << "en_US" << 0.5 << "#.0" << ".5";
        QTest::newRow("negative") << "en_US" << -3.25 << "#0.0" << "-3.3";
        QTest::newRow("text around") << "en_US" << 5.0 << "#0 ppm" << "5 ppm";
        QTest::newRow("general") << "en_US" << 12.5 << "" << "12.5";
        QTest::newRow("comma locale") << "de_DE" << 4.25 << "##0.0" << "4,3";
        QTest::newRow("comma general") << "de_DE" << 0.125 << "" << "0,125";
    }

    void numberPatterns()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(FormatNumberPattern(value, pattern), text);
    }

    void datePatterns()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const VbDate d = VbDate::fromParts(2026, 3, 5, 7, 8, 9);
        QCOMPARE(FormatDatePattern(d, QStringLiteral("mm/dd hh:nn:ss")), QStringLiteral("03/05 07:08:09"));
        QCOMPARE(FormatDatePattern(d, QStringLiteral("yyyy-m-d h:mm")), QStringLiteral("2026-3-5 7:08"));
        QCOMPARE(FormatDatePattern(d, QStringLiteral("yy [s]")), QStringLiteral("26 [9]"));
    }

    void parseSingle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("value");
        QTest::newRow("negative") << "-101" << true << -101.0f;
        QTest::newRow("exponent") << "1e3" << true << 1000.0f;
        QTest::newRow("word") << "abc" << false << 0.0f;
        QTest::newRow("empty") << "" << false << 0.0f;
        QTest::newRow("blank") << "   " << false << 0.0f;
        QTest::newRow("too big for a single") << "1e39" << false << 0.0f;
        QTest::newRow("two marks") << "1.2.3" << false << 0.0f;
    }
    void parseSingle()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(float, value);
        bool got = !ok;
        QCOMPARE(ParseSingle(text, &got), value);
        QCOMPARE(got, ok);
        QCOMPARE(IsNumericDot(text), ok);
        QCOMPARE(ParseSingle(QVariant(text), &got), value);
    }

    void numbersAsText()
    {
        QCOMPARE(SingleToText(50), QStringLiteral("50"));
        QCOMPARE(SingleToText(0.1f), QStringLiteral("0.1"));
        QCOMPARE(SingleToText(-101), QStringLiteral("-101"));
        QCOMPARE(SingleToText(19.5f), QStringLiteral("19.5"));
        QCOMPARE(ParseSingle(SingleToText(1234.567f)), 1234.567f);
        QCOMPARE(ParseSingle(QVariant(7)), 7.0f);
    }

    void rescale()
    {
        QCOMPARE(RescaleValue(-101, 3, 1), -101.0f);
        QCOMPARE(RescaleValue(1234, 0, 2), 12.34f);
        QCOMPARE(RescaleValue(5, 2, 0), 500.0f);
    }

    void splitParen()
    {
        QString rest, number;
        SplitParenNumber(QStringLiteral("CH4(100 %LEL)"), rest, number);
        QCOMPARE(number, QStringLiteral("100"));
        QCOMPARE(rest, QStringLiteral("CH4( %LEL)"));
        SplitParenNumber(QStringLiteral("12.5abc"), rest, number);
        QCOMPARE(number, QStringLiteral("12.5"));
        QCOMPARE(rest, QStringLiteral("abc"));
        SplitParenNumber(QStringLiteral("O2(x)"), rest, number);
        QCOMPARE(number, QString());
        QCOMPARE(rest, QStringLiteral("O2(x)"));
    }

    void guid()
    {
        const QString g = NewGuidText();
        QCOMPARE(g.size(), 36);
        for (int p : {8, 13, 18, 23})
            QCOMPARE(g.at(p), QLatin1Char('-'));
        QCOMPARE(g, g.toLower());
        QVERIFY(g != NewGuidText());
    }

    void generalDate()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const VbDate d = VbDate::fromParts(2024, 3, 5, 14, 8, 9);
        const QString text = FormatGeneralDate(d, us);
        QVERIFY2(text.startsWith(QLatin1String("3/5/2024 2:08:09")) && text.endsWith(QLatin1String("PM")),
                 qPrintable(text));
        QCOMPARE(FormatGeneralDate(VbDate::fromParts(2024, 3, 5), us), QStringLiteral("3/5/2024"));
        QCOMPARE(LocaleDateSeparator(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("."));
        QCOMPARE(LocaleTimeSeparator(us), QStringLiteral(":"));
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
