#include <QtTest>

#include "core/FormatPattern.h"
#include "core/GasFormat.h"
#include "core/GeneralDate.h"
#include "core/IdText.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/TextDirection.h"
#include "core/TimePatternFormat.h"
#include "core/ValueCodes.h"
#include "support/ReadingOrder.h"

namespace {
QList<QLocale> everyLocale()
{
    return QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
}

// A text without its direction marks.
QString withoutMarks(QString text)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}
}  // namespace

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
        // a locale's own digits and minus sign
        QTest::newRow("own digits, # drops zeros") << "fa_IR" << 2.5 << "0.0##" << QString::fromUtf8("۲٫۵");
        QTest::newRow("own digits, 000 pads") << "fa_IR" << 7.0 << "000" << QString::fromUtf8("۰۰۷");
        QTest::newRow("own digits, #.0 no lead") << "ar_EG" << 0.5 << "#.0" << QString::fromUtf8("٫٥");
        QTest::newRow("direction mark, 000 pads") << "ar_AE" << -7.0 << "000" << QString::fromUtf8("\u200E-007");
        QTest::newRow("own digits, general") << "fa_IR" << -0.25 << "" << QString::fromUtf8("\u200E−۰٫۲۵");
        QTest::newRow("own digits, general whole") << "bn_BD" << 120.0 << "" << QString::fromUtf8("১২০");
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
        // derived from decimals not stored, or past what a float holds: not stored either
        QCOMPARE(RescaleValue(20, 2, -101), -101.0f);
        QCOMPARE(RescaleValue(20, -101, 0), -101.0f);
        QCOMPARE(RescaleValue(20, 32000, 0), -101.0f);
        QCOMPARE(RescaleValue(20, 0, 32000), 0.0f);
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

    // A time pattern made ready once writes what QLocale writes: every hour and minute with one-
    // and two-digit seconds, in 12- and 24-hour forms, quoted words, other digits and the patterns
    // it leaves to QLocale.
    void timePatternAsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        const std::pair<const char *, const char *> rows[] = {
            {"en_US", "h:mm:ss AP"},          {"ja_JP", "H時mm分ss秒"},
            {"en_GB", "HH:mm:ss"},            {"de_DE", "HH:mm:ss"},
            {"ko_KR", "AP h시 m분 s초"},      {"ar_EG", "h:mm:ss AP"},
            {"fa_IR", "H:mm:ss ()"},          {"en_US", "HH:mm:ss"},
            {"ja_JP", "AP h時mm分ss秒"},      {"ja_JP", "ah:mm:ss"},
            {"en_US", "hh:mm:ss ap"},         {"en_GB", "h:m:s a A"},
            {"en_US", "h:mm:ss Ap"},          {"fr_CA", "HH 'h' mm 'min' ss 's'"},
            {"en_US", "h 'o''clock' mm''ss"}, {"de_DE", "HH:mm 'Uhr"},
            {"en_US", "hhh:mmm:sss"},         {"en_US", "HH:mm d M y"},
            {"en_US", "h AP ap"},             {"en_US", "HH:mm:ss.zzz"},
            {"en_US", "HH:mm:ss t"},          {"en_US", ""},
        };
        for (const auto &[locale, pattern] : rows)
            QTest::addRow("%s %s", locale, pattern) << QString::fromLatin1(locale) << QString::fromUtf8(pattern);
    }

    void timePatternAsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        const QLocale l(locale);
        const TimePatternFormat format(l, pattern);
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m)
                for (int s : {0, 9, 10, 59}) {
                    const QTime t(h, m, s, 999);
                    QString appended = QStringLiteral("x");
                    format.append(appended, t);
                    QCOMPARE(format.text(t), l.toString(t, pattern));
                    QCOMPARE(appended, QLatin1Char('x') + l.toString(t, pattern));
                }
        QCOMPARE(format.text(QTime()), l.toString(QTime(), pattern));
    }

    // Every locale's own long time (its zone left out, as the General Date form shows it) and the
    // General Date form of many moments, midnight and noon among them.
    void generalDateAsLocaleEverywhere()
    {
        const QDate day(2024, 3, 5);
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString pattern = GeneralDateFormat::timePatternOf(l);
            QString datePattern = l.dateFormat(QLocale::ShortFormat);
            if (!datePattern.contains(QLatin1String("yyyy")))
                datePattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
            const TimePatternFormat format(l, pattern);
            const GeneralDateFormat general(l);
            for (int k = 0; k < 96; ++k) {
                const QTime t = QTime(0, 0).addSecs(k * 900 + (k % 3) * 59);
                QVERIFY2(format.text(t) == l.toString(t, pattern), qPrintable(l.name() + QLatin1Char(' ') + pattern));
                const QString expected = t == QTime(0, 0)
                                             ? l.toString(day, datePattern)
                                             : l.toString(day, datePattern) + QLatin1Char(' ') + l.toString(t, pattern);
                QCOMPARE(general.general(QDateTime(day, t)), IsolateDirection(expected));
            }
            QCOMPARE(general.general(QDateTime(QDate(1899, 12, 30), QTime(12, 0))),
                     IsolateDirection(l.toString(QTime(12, 0), pattern)));
        }
    }

    // A few locales whose long time holds a zone in brackets or after a comma, or a day period.
    void generalDateWithoutZone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        const std::tuple<const char *, QTime, const char *> rows[] = {
            {"es_ES", QTime(9, 5, 40), "5/3/2024 9:05:40"},
            {"ca_ES", QTime(21, 5, 40), "5/3/2024 21:05:40"},
            {"zh_TW", QTime(2, 0, 0), "2024/3/5 上午2:00:00"},
            {"zh_TW", QTime(14, 0, 0), "2024/3/5 下午2:00:00"},
            {"zh_HK", QTime(14, 0, 0), "5/3/2024 下午2:00:00"},
            {"nds_DE", QTime(14, 5, 9), "5.03.2024 Klock 14.05:09"},
            {"be_BY", QTime(14, 5, 9), "5.03.2024 14:05:09"},
            {"en_US", QTime(14, 5, 9), "3/5/2024 2:05:09 PM"},
        };
        for (const auto &[locale, time, text] : rows)
            QTest::addRow("%s %s", locale, qPrintable(time.toString())) << QString::fromLatin1(locale) << time << QString::fromUtf8(text);
    }
    void generalDateWithoutZone()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(FormatGeneralDate(QDateTime(QDate(2024, 3, 5), time), QLocale(locale)), text);
    }

    // Under every installed locale a time text holds the time alone: no brackets, no letter but the
    // locale's own words (its day halves, the words of its time form), no comma or blank at an end,
    // and a 12-hour time tells morning from afternoon.
    void timeTextsWholeEverywhere()
    {
        static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
        static const QRegularExpression fieldLetters(QStringLiteral("[A-Za-z]"));
        const QString brackets = QStringLiteral("()[]{}");
        QStringList faults;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            // the locale's own words: its day halves (in either case), its time form's quoted parts
            // and its letters that are no field letters (the Japanese "時", the Korean "시")
            const QString format = l.timeFormat(QLocale::LongFormat);
            const QString dayHalves = l.amText() + l.pmText();
            QString words = dayHalves + dayHalves.toUpper() + dayHalves.toLower();
            for (const QRegularExpressionMatch &m : quoted.globalMatch(format))
                words += m.captured();
            words += QString(format).remove(quoted).remove(fieldLetters);
            const GeneralDateFormat general(l);
            for (const QTime &t : {QTime(1, 0, 0), QTime(9, 5, 40), QTime(12, 0, 0), QTime(13, 0, 0), QTime(23, 59, 59)}) {
                const QString text = WithoutDirectionMarks(general.time(t));
                const QString where = l.name() + QStringLiteral(" \"") + text + u'"';
                for (QChar c : text)
                    if (brackets.contains(c) || (c.isLetter() && !words.contains(c)))
                        faults << where + QStringLiteral(": stray ") + c;
                for (QChar end : {text.front(), text.back()})
                    if (end.isSpace() || end == u',')
                        faults << where + QStringLiteral(": stray end");
                if (!WithoutDirectionMarks(general.general(QDateTime(QDate(2024, 3, 5), t))).endsWith(text))
                    faults << where + QStringLiteral(": not the general date's time");
            }
            if (general.time(QTime(1, 0, 0)) == general.time(QTime(13, 0, 0)))
                faults << l.name() + QStringLiteral(": 1:00 and 13:00 read the same");
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // Under every installed locale a reading is the locale's own number wherever en_US shows a
    // number (positive or negative, up to the full scale as rounded), "OVER" only where en_US shows
    // it, and known for a number; the date of a maximum has the locale's digits, as its dates have.
    void readingsWholeEverywhere()
    {
        struct Case {
            float value;
            int decimals;
            float fullScale;
            bool over;
        };
        const Case cases[] = {{12.5f, 1, 100, false}, {100.04f, 1, 100, false}, {100.06f, 1, 100, true},
                              {-5.0f, 1, 60, false},  {-18.25f, 2, 25, false},  {0.5f, 0, 1, false},
                              {1234.5f, 0, 5000, false}, {7.0f, 3, 6.999f, true}};
        const VbDate maxDate = VbDate::fromParts(2024, 3, 5, 7, 8, 9);
        QStringList faults;
        for (const QLocale &l : everyLocale()) {
            QLocale::setDefault(l);
            for (const Case &c : cases) {
                QString unit;
                const QString text = FormatGasReading(c.value, c.decimals, 0, c.fullScale, 0, 0, 0,
                                                      QStringLiteral("ppm"), QString(), unit);
                QLocale plain = l;
                plain.setNumberOptions(QLocale::OmitGroupSeparator);
                const QString expected = c.over ? QStringLiteral("OVER")
                                                : plain.toString(double(c.value), 'f', c.decimals) + QStringLiteral(" ppm");
                // the direction mark of a minus may differ: see negativeReadingsReadAsPositiveOnes
                if (withoutMarks(text) != withoutMarks(expected))
                    faults << l.name() + QStringLiteral(": \"%1\" for %2").arg(text).arg(double(c.value));
                if (!c.over && !IsShownNumber(text.chopped(4)))
                    faults << l.name() + QStringLiteral(": \"%1\" taken for no number").arg(text);
            }
            if (IsShownNumber(QStringLiteral("-----")) || IsShownNumber(QStringLiteral("OVER")))
                faults << l.name() + QStringLiteral(": a code taken for a number");
            const QList<uint> date = FormatGeneralDate(maxDate).toUcs4();
            for (uint ch : MaxDateText(12, maxDate).toUcs4())
                if (QChar::isDigit(char32_t(ch)) && !date.contains(ch))
                    faults << l.name() + QStringLiteral(": \"%1\" beside \"%2\"").arg(MaxDateText(12, maxDate), FormatGeneralDate(maxDate));
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // Under every locale a negative reading, a graph's axis value and a number of a message read
    // as a positive one: the number, then its unit, its minus before its digits, laid out in the
    // direction its text starts with (as the printer lays it out) or from left to right (as a grid
    // cell). ar_EG's minus begins with a right-to-left mark that put the unit first.
    void negativeReadingsReadAsPositiveOnes()
    {
        const QFont font(QStringLiteral("Arial"), 10);
        const auto texts = [](float value) {
            QString unit;
            return QStringList{FormatGasReading(value, 2, 0, 100, 0, 0, 0, QStringLiteral("ppm"), QString(), unit),
                               FormatNumberPattern(value, QStringLiteral("#0.0 ppm")),
                               ResArgumentText(value) + QStringLiteral(" ppm")};
        };
        QStringList faults;
        for (const QLocale &l : everyLocale()) {
            QLocale::setDefault(l);
            for (const float value : {0.3f, 18.25f}) {
                const QStringList positive = texts(value), negative = texts(-value);
                for (qsizetype k = 0; k < positive.size(); ++k)
                    for (const Qt::LayoutDirection direction : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
                        // a script that writes its numbers right to left (Adlam) has them so when positive too
                        if (!TestSupport::ReadingOrderFault(positive[k], font, direction).isEmpty())
                            continue;
                        if (const QString fault = TestSupport::ReadingOrderFault(negative[k], font, direction); !fault.isEmpty())
                            faults << l.name() + QStringLiteral(": ") + fault;
                    }
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 20).join(u'\n')));
    }

    // A number the user types or the program shows is read as the number it shows, under every
    // locale: in the locale's own digits and marks (a Persian keyboard's "۱۲٫۵"), in ASCII ones, in
    // full-width ones; a code, a grouped number or a text with a number is none.
    void shownNumbersReadBack()
    {
        QStringList faults;
        for (const QLocale &l : everyLocale()) {
            QLocale::setDefault(l);
            for (const auto &[value, decimals] : {std::pair{12.5, 1}, {-0.3, 1}, {19.0, 0}, {1234.56, 2}, {0.05, 2}}) {
                const QString ascii = QString::number(value, 'f', decimals);
                QLocale plain = l;
                plain.setNumberOptions(QLocale::OmitGroupSeparator);
                QStringList typed{FormatFixed(value, decimals), plain.toString(value, 'f', decimals), ascii,
                                  FormatGeneralNumber(value)};
                QString wide;
                for (QChar c : ascii)
                    wide += c == u'-' ? QChar(0xFF0D) : c == u'.' ? QChar(0xFF0E) : QChar(c.unicode() - u'0' + 0xFF10);
                typed << wide << QStringLiteral("  ") + FormatFixed(value, decimals) + QStringLiteral(" ");
                for (const QString &text : typed) {
                    bool ok = false;
                    const float read = ParseShownNumber(text, &ok);
                    if (!ok || read != float(value) || !IsShownNumber(text))
                        faults << l.name() + QStringLiteral(": \"%1\" read as %2").arg(text).arg(double(read));
                }
            }
            QStringList none{QStringLiteral("-----"), QStringLiteral("*****"), QStringLiteral("OVER"), QString(),
                             FormatFixed(12, 0) + QStringLiteral(" ppm"), QStringLiteral("1e")};
            // a grouped number, where the group mark is not the "." every locale reads as decimal mark
            if (l.groupSeparator() != QLatin1String(".") && l.toString(1234567.0, 'f', 0) != FormatFixed(1234567.0, 0))
                none << l.toString(1234567.0, 'f', 0);
            for (const QString &text : none) {
                bool ok = true;
                ParseShownNumber(text, &ok);
                if (ok)
                    faults << l.name() + QStringLiteral(": \"%1\" taken for a number").arg(text);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(u'\n')));
    }

    // What the program stores and writes for other programs, under every locale: a number as the
    // locale shows it comes out in ASCII digits, a plain "-" and no direction mark, its decimal mark
    // "," where the locale writes one and "." otherwise; a date reads back as the same date; words,
    // units and the letters of other scripts stay. A channel title so written keeps its stored name
    // as it is, digits of another script included.
    void plainDigitsUnderEveryLocale()
    {
        QStringList faults;
        const QDateTime when(QDate(2024, 3, 15), QTime(14, 5, 7));
        const QString words = QString::fromUtf8("CH4(100%LEL) 25 °C ガス名 Body");
        for (const QLocale &l : everyLocale()) {
            QLocale::setDefault(l);
            const QString mark = l.decimalPoint() == QLatin1String(",") ? QStringLiteral(",") : QStringLiteral(".");
            QCOMPARE(PlainDecimalMark(), mark);
            for (const auto &[value, decimals] : {std::pair{-12.5, 1}, {-0.1, 1}, {0.0, 0}, {25.0, 1}, {1234.567, 3}}) {
                const QString plain = QString::number(value, 'f', decimals).replace(u'.', mark);
                for (const auto &[shown, expected] : {std::pair{FormatFixed(value, decimals), plain},
                                                      {FormatFixed(value, decimals) + QStringLiteral(" °C"), plain + QStringLiteral(" °C")},
                                                      {GasTitleText(QStringLiteral("O2"), QStringLiteral("vol%"), float(value), decimals),
                                                       QStringLiteral("O2(") + plain + QStringLiteral("vol%)")}}) {
                    if (PlainDigits(shown) != expected)
                        faults << l.name() + QStringLiteral(": \"%1\" written \"%2\"").arg(shown, PlainDigits(shown));
                }
                const QString name = QString::fromUtf8("Ｏ２٣");
                const QString title = GasTitleText(name, QStringLiteral("vol%"), float(value), decimals, NumberDigits::Plain);
                if (title != name + u'(' + plain + QStringLiteral("vol%)"))
                    faults << l.name() + QStringLiteral(": title \"%1\"").arg(title);
            }
            // read back wherever the shown one reads (as_IN's day half before its time does not)
            const QString date = PlainDigits(FormatGeneralDate(when));
            bool ok = false, shownOk = false;
            GeneralDateFormat().parse(FormatGeneralDate(when), &shownOk);
            const VbDate read = GeneralDateFormat().parse(date, &ok);
            if (std::any_of(date.begin(), date.end(), [](QChar c) { return c.category() == QChar::Other_Format || (c.isDigit() && c.unicode() >= 128); })
                || (shownOk && (!ok || read.toDateTime() != when)))
                faults << l.name() + QStringLiteral(": date \"%1\"").arg(date);
            if (PlainDigits(words) != words)
                faults << l.name() + QStringLiteral(": \"%1\"").arg(PlainDigits(words));
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 20).join(u'\n')));

        // a title stored by an earlier version under fa_IR, written out under en_US or de_DE
        const QString stored = QString::fromUtf8("O2(۲۵٫۰vol%) \u200E−۰٫۱");
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(PlainDigits(stored), QStringLiteral("O2(25.0vol%) -0.1"));
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(PlainDigits(stored), QStringLiteral("O2(25,0vol%) -0,1"));
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
