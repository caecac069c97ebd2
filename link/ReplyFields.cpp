/*
 * Splits a reply's data into fields and turns single fields into numbers, without regard to the
 * PC's locale. The is... tests answer with a bool, while the conversions throw
 * ReplyConversionError; the selector forms catch it and return nothing. Decimal fields pass
 * through instrumentNumber, and hex fields through hexDigits, which yields unsigned bits that
 * toHex and toHex32 then read as signed.
 */
#include "link/ReplyFields.h"

#include <QLocale>

#include <cmath>

#include "core/GasFormat.h"
#include "core/LocaleNumbers.h"
#include "core/Rounding.h"
#include "core/VbText.h"

// Empty parts are dropped, so later fields move up: "A,,B" has a count of 2 and B is field 1.
ReplyFields::ReplyFields(const QString &data) : m_fields(data.split(QLatin1Char(','), Qt::SkipEmptyParts)) {}

namespace {
// The instrument writes its numbers with "." whatever the PC's locale.
double instrumentNumber(const QString &f, bool *ok)
{
    return QLocale::c().toDouble(TrimBlanks(f), ok);
}
}  // namespace

bool ReplyFields::isNumber(const QString &f)
{
    bool ok = false;
    instrumentNumber(f, &ok);
    return ok;
}

bool ReplyFields::isHex(const QString &f)
{
    if (f.isEmpty() || f.size() > 8)
        return false;
    for (QChar c : f)
        if (!isxdigit(c.unicode()) || c.unicode() > 127)
            return false;
    return true;
}

namespace {
qint64 wholeOf(const QString &f)
{
    bool ok = false;
    // The range test below is written as a negated "less than" so that NaN, which fails every
    // comparison, is turned away too.
    const double v = instrumentNumber(f, &ok);
    // Beyond 32 bits nothing fits (and the conversion itself would overflow).
    if (!ok || !(std::fabs(v) < 4.0e9))
        throw ReplyConversionError();
    return ToWhole(v);
}

quint32 hexDigits(const QString &f, int maxSignificant)
{
    // Leading zeros do not count as significant: "0000FF" becomes "FF". The last digit is kept, so
    // "000" still gives 0.
    QString t = f;
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    bool ok = false;
    // toUInt itself would take a sign or blanks around the digits, so the test below rules them
    // out by hand.
    const quint32 v = t.toUInt(&ok, 16);
    if (t.isEmpty() || t.size() > maxSignificant || !ok || t.contains(QLatin1Char('+')) || t.contains(QLatin1Char('-'))
        || t.contains(QLatin1Char(' ')))
        throw ReplyConversionError();
    return v;
}
}  // namespace

int ReplyFields::toDec(const QString &f)
{
    // The range applies after rounding: "32767.4" gives 32767, while "32767.5" rounds to 32768 and
    // throws.
    const qint64 v = wholeOf(f);
    if (v < -32768 || v > 32767)
        throw ReplyConversionError();
    return static_cast<int>(v);
}

qint32 ReplyFields::toDec32(const QString &f)
{
    const qint64 v = wholeOf(f);
    if (v < INT32_MIN || v > INT32_MAX)
        throw ReplyConversionError();
    return static_cast<qint32>(v);
}

int ReplyFields::toHex(const QString &f)
{
    // Going through 16 bits brings in the sign: "7FFF" gives 32767, "8000" gives -32768.
    return static_cast<qint16>(static_cast<quint16>(hexDigits(f, 4)));
}

qint32 ReplyFields::toHex32(const QString &f)
{
    return static_cast<qint32>(hexDigits(f, 8));
}

std::optional<qint64> ReplyFields::hexSelector(const QString &f)
{
    try {
        // The value is signed, so "FFFF" selects -1, not 65535.
        return toHex(f);
    } catch (const ReplyConversionError &) {
        return std::nullopt;
    }
}

std::optional<qint64> ReplyFields::hex32Selector(const QString &f)
{
    try {
        return toHex32(f);
    } catch (const ReplyConversionError &) {
        return std::nullopt;
    }
}

float ReplyFields::toNumber(const QString &f)
{
    bool ok = false;
    const double v = instrumentNumber(f, &ok);
    if (!ok)
        throw ReplyConversionError();
    return float(v);
}

bool ReplyFields::isValueToken(const QString &f)
{
    return f == QLatin1String("********") || IsNumericDot(f);
}

float ReplyFields::toValue(const QString &f)
{
    // A failed sensor or a max/min mark carries no reading: it must not read as 0.
    const QString key = TrimBlanks(f).left(3).toUpper();
    if (key == QLatin1String("FAI") || key == QLatin1String("MAX") || key == QLatin1String("MIN"))
        return -101.0f;
    return ParseInstrumentValue(f);
}

float ReplyFields::toDotNumber(const QString &f)
{
    bool ok = false;
    const float v = ParseSingle(f, &ok);
    if (!ok)
        throw ReplyConversionError();
    return v;
}
