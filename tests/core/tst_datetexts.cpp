// Every date and time text the program builds, under every Qt locale, as a reader sees it: laid out
// by Qt's own text layout on a line that reads left to right, as the windows and the paper lay it.
#include <QtTest>

#include "core/FormatPattern.h"
#include "core/GeneralDate.h"
#include "core/IdText.h"
#include "core/TextDirection.h"
#include "support/TextSeen.h"

using TestSupport::asciiDigits;
using TestSupport::foreignDigits;
using TestSupport::seenText;

namespace {
const VbDate kMoment = VbDate::fromParts(2024, 3, 5, 19, 8, 9);  // month 3 and day 5: never taken for each other

// The text between two words and twice in one line, as the windows and the paper put it beside
// other texts: each time it reads as expected, and the words around it stay where they stand.
QString seenInLine(const QString &text)
{
    return seenText(QStringLiteral("A ") + text + QStringLiteral(" - ") + text + QStringLiteral(" B"));
}
QString inLine(const QString &expected)
{
    return QStringLiteral("A ") + expected + QStringLiteral(" - ") + expected + QStringLiteral(" B");
}

// A locale's own form read on its own, in the direction of its first letter or mark.
QString seenAlone(const QString &text)
{
    QString own = text;
    if (own.startsWith(QChar(u'\u2068')) && own.endsWith(QChar(u'\u2069')))
        own = own.mid(1, own.size() - 2);  // the isolate the program put round it
    return seenText(own, own.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace

class TestDateTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::quietAboutMissingFaces(); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The program's own patterns ("mm/dd hh:nn:ss" of a channel's maximum and minimum, of the graph's
    // time labels and read-out, "hh:nn:ss"): under every locale in its digits, with separators a
    // reader sees, month and day apart and every part where en_US has it, on the line and in the text
    // as exported (digits mapped).
    void patternsReadAsInEnglish()
    {
        QStringList faults;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            QLocale::setDefault(l);
            const QString ds = LocaleDateSeparator();
            const QString ts = LocaleTimeSeparator();
            for (const QString &sep : {ds, ts})
                if (sep.size() != 1 || sep.at(0).category() == QChar::Other_Format || sep.at(0).isSpace()
                    || sep.at(0).isLetterOrNumber())
                    faults << l.name() + QStringLiteral(": separator \"%1\"").arg(sep);
            const QString stamp = QStringLiteral("03") + ds + QStringLiteral("05 19") + ts + QStringLiteral("08") + ts
                                  + QStringLiteral("09");
            const QString time = QStringLiteral("19") + ts + QStringLiteral("08") + ts + QStringLiteral("09");
            const std::pair<QString, QString> texts[] = {
                {MaxDateText(12, kMoment), stamp},
                {MinDateText(-3, kMoment), stamp},
                {FormatDatePattern(kMoment, QStringLiteral("mm/dd hh:nn:ss")), stamp},
                {FormatDatePattern(kMoment, QStringLiteral("hh:nn:ss")), time},
            };
            for (const auto &[text, expected] : texts) {
                const QString where = l.name() + QStringLiteral(" \"") + text + QStringLiteral("\": ");
                if (foreignDigits(text, l))
                    faults << where + QStringLiteral("digits not the locale's");
                if (asciiDigits(text) != expected)
                    faults << where + QStringLiteral("reads ") + asciiDigits(text);
                if (seenInLine(text) != inLine(expected))
                    faults << where + QStringLiteral("shows ") + seenInLine(text);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 60).join(u'\n')));
    }

    // The medium date and its time, the graph's bottom title: one set of digits, the locale's, and
    // day, month, year, hour, minute and second left to right as in "05-Mar-24 19:08:09"; where
    // the locale numbers its months, its short date takes the date's place.
    void mediumDateTimeInOrder()
    {
        QStringList faults;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            QLocale::setDefault(l);
            const QString text = FormatMediumDateTime(kMoment);
            const QString where = l.name() + QStringLiteral(" \"") + text + QStringLiteral("\": ");
            if (foreignDigits(text, l))
                faults << where + QStringLiteral("digits not the locale's");
            const QString month = l.monthName(3, QLocale::ShortFormat);
            const bool numbered = std::any_of(month.begin(), month.end(), [](QChar c) { return c.isDigit(); });
            const QString date = numbered ? seenAlone(FormatShortDate(kMoment.date()))
                                          : QStringLiteral("05-") + seenText(month) + QStringLiteral("-24");
            const QString ts = LocaleTimeSeparator();
            const QString expected = date + QStringLiteral(" 19") + ts + QStringLiteral("08") + ts + QStringLiteral("09");
            if (seenInLine(text) != inLine(expected))
                faults << where + QStringLiteral("shows ") + seenInLine(text) + QStringLiteral(" for ") + expected;
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 60).join(u'\n')));
    }

    // The locale's own forms (the general date of every table, sheet, list and printout, its date
    // and its time alone): in the locale's digits, and beside other texts on a left-to-right line
    // each reads as the locale writes it on its own, its words, digits and separators together,
    // the texts around it where they stand.
    void ownFormsKeepTheirOrder()
    {
        QStringList faults;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const GeneralDateFormat general(l);
            const QString texts[] = {general.general(kMoment), general.general(VbDate::fromParts(2024, 3, 5)),
                                     general.date(kMoment.date()), general.time(QTime(7, 8, 9)),
                                     general.time(QTime(19, 8, 9))};
            for (const QString &text : texts) {
                const QString where = l.name() + QStringLiteral(" \"") + text + QStringLiteral("\": ");
                if (foreignDigits(text, l))
                    faults << where + QStringLiteral("digits not the locale's");
                if (seenInLine(text) != inLine(seenAlone(text)))
                    faults << where + QStringLiteral("shows ") + seenInLine(text) + QStringLiteral(" for ") + seenAlone(text);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 60).join(u'\n')));
    }

    // The general date in the program's single-byte files: ASCII under every locale, in one form
    // per locale for every date, a midnight (no time words) and a morning and an evening among
    // them: the locale's own where all its dates need of another script is their digits, else US
    // English.
    void fileDatesEverywhere()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const VbDate moments[] = {kMoment, VbDate::fromParts(2024, 3, 25), VbDate::fromParts(2023, 1, 2, 1, 2, 3),
                                  VbDate::fromParts(2023, 12, 31, 23, 59, 59)};
        const auto isAscii = [](const QString &t) {
            return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 128; });
        };
        QStringList faults;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            bool ownAscii = true;
            for (const VbDate &m : moments)
                ownAscii = ownAscii && isAscii(asciiDigits(FormatGeneralDate(m, l)));
            for (const VbDate &m : moments) {
                const QString text = FormatFileDate(m.toDateTime(), l);
                const QString expected = ownAscii ? asciiDigits(FormatGeneralDate(m, l)) : FormatGeneralDate(m, english);
                if (!isAscii(text) || text != expected)
                    faults << l.name() + QStringLiteral(": \"") + text + QStringLiteral("\" for \"") + expected + u'"';
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 20).join(u'\n')));
    }

    // The date part of a general date, the certificate's issue date taken from the table's cell: the
    // day's date as the locale writes it, whatever blanks its date or its time hold.
    void datePartOfGeneralDates()
    {
        QStringList faults;
        for (const QLocale &l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const GeneralDateFormat general(l);
            for (const VbDate &d : {kMoment, VbDate::fromParts(2024, 11, 25), VbDate::fromParts(2023, 12, 31, 0, 0, 1)}) {
                const QString text = general.general(d);
                if (general.datePart(text) != general.date(d.toDateTime().date()))
                    faults << l.name() + QStringLiteral(" \"") + text + QStringLiteral("\": ") + general.datePart(text);
            }
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u'\n' + faults.mid(0, 20).join(u'\n')));
    }
};

QTEST_MAIN(TestDateTexts)
#include "tst_datetexts.moc"
