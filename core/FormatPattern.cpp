/*
 * Writes numbers and dates through display patterns in a locale's digits and signs. The number
 * side reduces the pattern to counts of digit signs, fixes the value to the most decimals allowed,
 * then trims and pads the resulting text. The date side walks its pattern once from left to right,
 * remembering only whether an hour came just before.
 */
#include "core/FormatPattern.h"

#include <QLocale>

#include "core/GeneralDate.h"
#include "core/TextDirection.h"
#include "core/ValueCodes.h"

namespace {
bool isDigitSign(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// n in the locale's digits, at least width of them, without group separators.
QString localeDigits(int n, int width, const QLocale &locale)
{
    // A locale's zero may be a surrogate pair, so digits are reckoned as whole code points: 7 is
    // the zero's code point plus 7. n must not be negative, or its minus sign would be shifted
    // like a digit.
    const char32_t zero = locale.zeroDigit().toUcs4().value(0, U'0');
    QString out;
    for (QChar c : QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'))) {
        const char32_t digit = zero + char32_t(c.unicode() - u'0');
        out += QString::fromUcs4(&digit, 1);
    }
    return out;
}
}  // namespace

QString FormatNumberPattern(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return FormatGeneralNumber(static_cast<float>(value));
    // the digit field: from the first digit sign (or point) to the last
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isDigitSign(pattern[i]) || pattern[i] == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return pattern;
    // Only text outside the field is copied at the end; other characters within it, like the comma
    // of "#,##0", are dropped.
    const QString field = pattern.mid(first, last - first + 1);
    const qsizetype point = field.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? field : field.left(point);
    const QString fraction = point < 0 ? QString() : field.mid(point + 1);
    const int decimals = static_cast<int>(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    const int required = static_cast<int>(fraction.count(QLatin1Char('0')));
    const int wholeDigits = static_cast<int>(whole.count(QLatin1Char('0')));

    // in the locale's own digits and signs, which may be two characters each
    QString t = FormatFixed(value, decimals);
    const QLocale locale = UserLocale();
    const QString mark = locale.decimalPoint();
    const QString zero = locale.zeroDigit();
    const QString minus = ShownNegativeSign(locale);
    // At most decimals - required zeros go: under "0.0#" 1.50 becomes 1.5 and 2.00 becomes 2.0.
    // The mark goes only when every decimal was cut, as "0.##" turns 2.00 into 2.
    if (decimals > required) {
        qsizetype cut = 0;
        while (cut < decimals - required && t.endsWith(zero)) {
            t.chop(zero.size());
            ++cut;
        }
        if (cut == decimals && t.endsWith(mark))
            t.chop(mark.size());
    }
    // The sign comes off first so that padding lands behind it: -5 under "00" becomes -05.
    const bool negative = t.startsWith(minus);
    if (negative)
        t.remove(0, minus.size());
    qsizetype digits = t.indexOf(mark);
    if (digits < 0)
        digits = t.size();
    // The index counts 16-bit units, and a digit may take two of them.
    digits /= zero.size();
    // With no "0" before the point a lone zero is dropped: 0.5 under "#.0" reads .5, and 0 under
    // "#" leaves no digits.
    if (wholeDigits == 0 && t.startsWith(zero) && digits == 1)
        t.remove(0, zero.size());
    else if (digits < wholeDigits)
        t.prepend(zero.repeated(wholeDigits - digits));
    if (negative)
        t.prepend(minus);
    return pattern.left(first) + t + pattern.mid(last + 1);
}

QString FormatDatePattern(const VbDate &date, const QString &pattern, const QLocale &locale)
{
    const QDateTime dt = date.toDateTime();
    const QDate d = dt.date();
    const QTime tm = dt.time();
    QString out;
    // An hour sets this, ":" passes it on and anything else clears it, so the blank in "hh mm"
    // makes "mm" the month.
    bool afterHour = false;
    qsizetype i = 0;
    const auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        return n;
    };
    // one or two digits as the field asks
    const auto field = [&](qsizetype n, int v) { out += localeDigits(v, n == 2 ? 2 : 1, locale); };
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        qsizetype n = 1;
        bool hour = false;
        if (c == QLatin1Char('y')) {
            n = run(c);
            // A run of one to three letters is taken whole as the two-digit year, 2007 giving 07.
            out += n >= 4 ? localeDigits(d.year(), 1, locale) : localeDigits(d.year() % 100, 2, locale);
            n = n >= 4 ? 4 : n;
        } else if (c == QLatin1Char('m')) {
            n = std::min<qsizetype>(run(c), 2);
            field(n, afterHour ? tm.minute() : d.month());
        } else if (c == QLatin1Char('d')) {
            n = std::min<qsizetype>(run(c), 2);
            field(n, d.day());
        } else if (c == QLatin1Char('h')) {
            n = std::min<qsizetype>(run(c), 2);
            field(n, tm.hour());
            hour = true;
        } else if (c == QLatin1Char('n')) {
            n = std::min<qsizetype>(run(c), 2);
            field(n, tm.minute());
        } else if (c == QLatin1Char('s')) {
            n = std::min<qsizetype>(run(c), 2);
            field(n, tm.second());
        } else if (c == QLatin1Char('/')) {
            out += LocaleDateSeparator(locale);
        } else if (c == QLatin1Char(':')) {
            out += LocaleTimeSeparator(locale);
            hour = afterHour;  // "hh:mm" still reads minutes
        } else {
            out += pattern[i];
        }
        afterHour = hour;
        i += n;
    }
    return KeepLeftToRight(out);
}
