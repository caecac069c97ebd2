/*
 * Checks the functions that turn numbers into display text and back, where certain values, mostly
 * negative ones such as -101, stand for a state instead of a measurement. The data-driven tests
 * pair each input with the exact text or code expected, including the fallback for inputs that
 * have no entry. The default QLocale is state shared by all the tests: it is set once at the
 * start, and a test that changes it sets it back at its end, because later tests expect a decimal
 * point.
 */
#include <QtTest>

#include "core/GasFormat.h"
#include "core/ValueCodes.h"

class TestValueCodes : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the expected texts do not depend on the locale of the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void codeTexts_data()
    {
        QTest::addColumn<float>("code");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("event");
        QTest::newRow("-101") << -101.0f << "-----" << "";
        QTest::newRow("-102") << -102.0f << "NORMAL" << "NORMAL";
        // The two lookups are separate tables: the same code can give different texts as a reading
        // and as an event.
        QTest::newRow("-118") << -118.0f << "-----" << "*****";
        QTest::newRow("-121") << -121.0f << "*****" << "NODATA";
        QTest::newRow("-132") << -132.0f << "Fail(Sen.)" << "Fail(Sens.)";
        QTest::newRow("-139") << -139.0f << "Fail(iSens)" << "Fail(iSen.)";
        QTest::newRow("-158") << -158.0f << "NORMAL" << "NORMAL";
        QTest::newRow("-170") << -170.0f << "CAL ON" << "CALON";
        QTest::newRow("-176") << -176.0f << "ELE ON" << "EL. ON";
        QTest::newRow("-181") << -181.0f << "N2ADJ" << "";
        QTest::newRow("-198") << -198.0f << "-DOWN" << "";
        // A code missing from the reading table is printed as a number, while one missing from the
        // event table gives an empty text, as -115 shows for both.
        QTest::newRow("-208") << -208.0f << "-208" << "DOWN";
        QTest::newRow("-209") << -209.0f << "-209" << "PANIC";
        QTest::newRow("-298") << -298.0f << "Temp NORMAL" << "Temp NORMAL";
        QTest::newRow("-115 no code") << -115.0f << "-115" << "";
        // Some large positive values are codes too, but 65278, close to this one, is printed as an
        // ordinary number.
        QTest::newRow("65287") << 65287.0f << "-----" << "";
        QTest::newRow("65278 is a number") << 65278.0f << "65278" << "";
        QTest::newRow("56797") << 56797.0f << "*****" << "";
    }
    void codeTexts()
    {
        QFETCH(float, code);
        QFETCH(QString, reading);
        QFETCH(QString, event);
        // With 0 decimals a code without a text prints as a whole number. The cast below is exact,
        // as these codes are whole and small enough for a float.
        QCOMPARE(ReadingToText(code, 0), reading);
        QCOMPARE(EventCodeText(static_cast<qint32>(code)), event);
    }

    void readingNumbers()
    {
        QCOMPARE(ReadingToText(-115, 1), QStringLiteral("-115.0"));
        // As a float 12.345 is slightly more than 12.345, so it rounds up to 12.35.
        QCOMPARE(ReadingToText(12.345f, 2), QStringLiteral("12.35"));
        // 7 decimals is not honoured: the value comes out whole instead of with seven digits.
        QCOMPARE(ReadingToText(12.345f, 7), QStringLiteral("12"));
        QCOMPARE(ReadingToText(1234.5f, 3), QStringLiteral("1234.500"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The decimal sign follows the default locale, but thousands are not grouped: 1234,5 and
        // not 1.234,5.
        QCOMPARE(ReadingToText(1234.5f, 1), QStringLiteral("1234,5"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void statusIndex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // The rows sit where the numbering changes. Indexes 6 and 10 give -193 and -197, and 16
        // and 26 give -130 and -140, so both move by the same distance, but 11 jumps back to -110.
        // Gaps such as 27, 61 and 68, and indexes outside the table, give -101.
        const QList<QPair<int, int>> table = {{0, -102}, {5, -107}, {6, -193}, {10, -197}, {11, -110}, {12, -111},
            {13, -200}, {14, -201}, {15, -112}, {16, -130}, {26, -140}, {27, -101}, {30, -101}, {32, -150},
            {47, -165}, {48, -170}, {60, -182}, {61, -101}, {64, -108}, {65, -109}, {66, -113}, {67, -114},
            {68, -101}, {72, -198}, {73, -199}, {78, -298}, {79, -210}, {80, -101}, {-1, -101}};
        for (const auto &[n, c] : table)
            QTest::addRow("%d", n) << QString::number(n) << c;
        // Text that is no number gives 0, not the -101 of an unknown index.
        QTest::newRow("word") << "abc" << 0;
    }
    void statusIndex()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(int(StatusIndexToCode(text)), code);
    }

    void statusFlags()
    {
        // 0x18 is 0x10 with 0x08 added, and the extra bit turns -106 into -105. In the same way
        // 0x02 added to 0x01 turns -103 into -104.
        QCOMPARE(StatusFlagsToCode(0x18), qint16(-105));
        QCOMPARE(StatusFlagsToCode(0x10), qint16(-106));
        QCOMPARE(StatusFlagsToCode(0x82), qint16(-107));
        QCOMPARE(StatusFlagsToCode(0x03), qint16(-104));
        QCOMPARE(StatusFlagsToCode(0x01), qint16(-103));
        QCOMPARE(StatusFlagsToCode(0x04), qint16(-101));
        // 255 contains all the bits tested above and still gives -101, so it has to be told apart
        // before single bits are looked at. The same goes for -3, whose two's complement form has
        // 0x10 and 0x08 set.
        QCOMPARE(StatusFlagsToCode(255), qint16(-101));
        QCOMPARE(StatusFlagsToCode(-3), qint16(-101));
        QCOMPARE(StatusFlagsToCode(0), qint16(-101));
    }

    void gasReading_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("upper");
        QTest::addColumn<float>("full");
        QTest::addColumn<int>("lowFlag");
        QTest::addColumn<QString>("text");
        QTest::newRow("no value") << -101.0f << 0.0f << 100.0f << 0 << "-----";
        QTest::newRow("out of range") << -118.0f << 0.0f << 100.0f << 0 << "-----";
        QTest::newRow("raw no value") << 65287.0f << 0.0f << 100.0f << 0 << "-----";
        QTest::newRow("no data") << -121.0f << 0.0f << 100.0f << 0 << "*****";
        // With an upper limit and full scale of 100, readings down to -10 are shown and -10.5 is
        // below the range. With an upper limit of 0 there is no such bound, and -50 is printed.
        QTest::newRow("below minus over") << -10.5f << 100.0f << 100.0f << 0 << "-OVER";
        QTest::newRow("at minus limit") << -10.0f << 100.0f << 100.0f << 0 << "-10.0 %LEL";
        QTest::newRow("no upper limit") << -50.0f << 0.0f << 100.0f << 0 << "-50.0 %LEL";
        // The comparison uses the rounded value: 100.04 becomes 100.0 and is in range, while
        // 100.06 becomes 100.1 and is over.
        QTest::newRow("rounds into range") << 100.04f << 0.0f << 100.0f << 0 << "100.0 %LEL";
        QTest::newRow("over") << 100.06f << 0.0f << 100.0f << 0 << "OVER";
        // With the flag set, the second range applies: two decimals, a full scale of 10 and the
        // unit ppm. Its overflow text is in lower case.
        QTest::newRow("low range over") << 10.06f << 0.0f << 100.0f << 1 << "over";
        QTest::newRow("low range") << 9.5f << 0.0f << 100.0f << 1 << "9.50 ppm";
        // A full scale that is itself a code hides even a valid reading.
        QTest::newRow("full scale no value") << 5.0f << 0.0f << -101.0f << 0 << "-----";
    }
    void gasReading()
    {
        QFETCH(float, value);
        QFETCH(float, upper);
        QFETCH(float, full);
        QFETCH(int, lowFlag);
        QFETCH(QString, text);
        QString unitOut;
        // The fixed arguments are 1 decimal for the main range, then 2 decimals and a full scale
        // of 10 for the low range.
        QCOMPARE(FormatGasReading(value, 1, upper, full, 2, 10, lowFlag, QStringLiteral("%LEL"),
                                  QStringLiteral("ppm"), unitOut),
                 text);
        // The unit is already part of the text here, so none is handed back separately.
        QCOMPARE(unitOut, QString());
    }

    void gasReadingUnitBack()
    {
        // The x shows that the function really writes unitOut. Without a low range or second unit
        // the text is the bare number and the unit comes back here; for a code it is emptied.
        QString unitOut = QStringLiteral("x");
        QCOMPARE(FormatGasReading(50, 0, 0, 100, 0, 0, 0, QStringLiteral("%LEL"), QString(), unitOut),
                 QStringLiteral("50"));
        QCOMPARE(unitOut, QStringLiteral("%LEL"));
        unitOut = QStringLiteral("x");
        FormatGasReading(-101, 0, 0, 100, 0, 0, 0, QStringLiteral("%LEL"), QString(), unitOut);
        QCOMPARE(unitOut, QString());
    }

    // The full scale with the channel's decimals, in its plain form where the decimals give no pattern.
    void gasTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<float>("fullScale");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("title");
        QTest::newRow("no decimals") << "CH4" << "%LEL" << 100.0f << 0 << "CH4(100%LEL)";
        QTest::newRow("one decimal") << "O2" << "%" << 40.0f << 1 << "O2(40.0%)";
        // Nine is the highest count that gives a pattern; ten falls back to the plain number, in
        // step with DecimalsFormat(10) being empty.
        QTest::newRow("nine decimals") << "H2" << "%" << 12.5f << 9 << "H2(12.500000000%)";
        QTest::newRow("no decimals given: plain") << "H2" << "%" << 12.5f << -101 << "H2(12.5%)";
        QTest::newRow("ten decimals: plain") << "H2" << "%" << 12.5f << 10 << "H2(12.5%)";
        QTest::newRow("negative decimals: plain") << "CO" << "ppm" << 500.0f << -1 << "CO(500ppm)";
        // A name of blanks only replaces the whole title, whatever the unit and full scale are.
        QTest::newRow("blank name") << "  " << "%LEL" << 100.0f << 0 << "----(---)";
        // A full scale of -1 leaves the number out and keeps the unit.
        QTest::newRow("full scale -1, name untrimmed") << "CO " << "ppm" << -1.0f << 0 << "CO (ppm)";
    }

    void gasTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(float, fullScale);
        QFETCH(int, decimals);
        QFETCH(QString, title);
        QCOMPARE(GasTitleText(name, unit, fullScale, decimals), title);
    }

    void titlesAndUnits()
    {
        QCOMPARE(UnitSuffixText(-174, 1, 0, 0, QString(), QStringLiteral("x")), QStringLiteral(" ppm"));
        QCOMPARE(UnitSuffixText(-1, 1, 0, 0, QString(), QStringLiteral("x")), QString());
        // The value 5 is above the switching point 1 and takes the first unit; 0.5 is below it and
        // takes the second. The suffix brings its own leading blank.
        QCOMPARE(UnitSuffixText(-173, 0, 5, 1, QStringLiteral("vol%"), QStringLiteral("%LEL")), QStringLiteral(" vol%"));
        QCOMPARE(UnitSuffixText(-173, 0, 0.5, 1, QStringLiteral("vol%"), QStringLiteral("%LEL")), QStringLiteral(" %LEL"));
        // A limit of -101 is a code, so there is nothing to compare with. Text that is not a
        // number passes through unchanged, and a negative number counts as over.
        QCOMPARE(ValueTextOrOver(QStringLiteral("5.5"), -101), QStringLiteral("-----"));
        QCOMPARE(ValueTextOrOver(QStringLiteral("abc"), 10), QStringLiteral("abc"));
        QCOMPARE(ValueTextOrOver(QStringLiteral("5.5"), 10), QStringLiteral("5.5"));
        QCOMPARE(ValueTextOrOver(QStringLiteral("10.5"), 10), QStringLiteral("OVER"));
        QCOMPARE(ValueTextOrOver(QStringLiteral("-1"), 10), QStringLiteral("OVER"));
        QCOMPARE(DecimalsFormat(0), QStringLiteral("#0"));
        QCOMPARE(DecimalsFormat(9), QStringLiteral("#0.000000000"));
        QCOMPARE(DecimalsFormat(10), QString());
        QCOMPARE(CountDecimals(QStringLiteral("0.05")), 2);
        QCOMPARE(CountDecimals(QStringLiteral("100")), 0);
        // Counts the characters after the point, not the digits: the 5 and three trailing blanks
        // make 4.
        QCOMPARE(CountDecimals(QStringLiteral("  0.5   ")), 4);
    }

    void commandNumbers_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");  // "" = refused
        // The result is padded on the left to eight characters: four blanks and "12.5".
        QTest::newRow("12.5") << 12.5f << 1 << "    12.5";
        // A negative value fills the field with asterisks and is still returned as a text, unlike
        // a value that is too wide.
        QTest::newRow("negative") << -0.1f << 1 << "********";
        QTest::newRow("whole") << 500.0f << 0 << "     500";
        QTest::newRow("decimals 5 as whole") << 7.4f << 5 << "       7";
        QTest::newRow("exactly 8") << 12345.67f << 2 << "12345.67";
        // 123456.78 needs nine characters, so no value is returned instead of a cut number.
        QTest::newRow("too wide refused") << 123456.78f << 2 << "";
    }
    void commandNumbers()
    {
        QFETCH(float, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        // ASCII digits and "." under every locale: fa_IR's own digits reached the instrument as "?"
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            QLocale::setDefault(l);
            const std::optional<QString> got = FormatCommandNumber(value, decimals);
            // An empty expected text means no value may come back. The message names the locale,
            // since one row runs through all of them.
            QVERIFY2(got.has_value() == !text.isEmpty(), qPrintable(l.name()));
            if (got)
                QVERIFY2(*got == text, qPrintable(l.name() + QStringLiteral(": ") + *got));
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void instrumentValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::newRow("over") << " over " << -107.0f;
        QTest::newRow("Alrm") << "Alrm" << -104.0f;
        // Only the spelling "Alrm" is known: "ALARM" gives -101, while "FAIL" gives 0.
        QTest::newRow("ALARM") << "ALARM" << -101.0f;
        QTest::newRow("WARN") << "WARN" << -103.0f;
        QTest::newRow("STEL") << "STEL" << -105.0f;
        QTest::newRow("TWA") << "twa" << -106.0f;
        QTest::newRow("NORMAL") << "NORMAL" << -102.0f;
        QTest::newRow("FAIL") << "FAIL" << 0.0f;
        QTest::newRow("number") << "1.5" << 1.5f;
        QTest::newRow("blank number") << "  20.9" << 20.9f;
    }
    void instrumentValues()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QCOMPARE(ParseInstrumentValue(text), value);
        // Parsing must not follow the locale: with German set, "1.5" still has to be read with a
        // point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ParseInstrumentValue(text), value);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void smallFunctions()
    {
        QCOMPARE(IntervalCode(10), 0);
        QCOMPARE(IntervalCode(180), 4);
        QCOMPARE(IntervalCode(300), 5);
        QCOMPARE(IntervalCode(600), 6);
        // An interval without a code of its own gets 5, the same as 300.
        QCOMPARE(IntervalCode(7), 5);
        QCOMPARE(DecodeRawCount(53248), 53248.0f);
        // Up to 53248 the count is the value. The results above it fit 50000 plus 100 for each
        // count over 53248: 53249 gives 50100, and 65535 is 12287 over, giving 1278700.
        QCOMPARE(DecodeRawCount(53249), 50100.0f);
        QCOMPARE(DecodeRawCount(65535), 1278700.0f);
        // A value halfway between two steps goes to the even multiple: 2.5 to 2 and 3.5 to 4. For
        // 1.26 with step 0.5, 2.52 steps round to 3, which is 1.5.
        QCOMPARE(QuantizeToStep(2.5f, 1), 2.0f);
        QCOMPARE(QuantizeToStep(3.5f, 1), 4.0f);
        QCOMPARE(QuantizeToStep(-1, 1), 0.0f);
        QCOMPARE(QuantizeToStep(1.26f, 0.5f), 1.5f);
        // A step of 0 gives 0 instead of the result of a division by zero.
        QCOMPARE(QuantizeToStep(3, 0), 0.0f);
    }
};

QTEST_GUILESS_MAIN(TestValueCodes)
#include "tst_valuecodes.moc"
