/*
 * Turns stored readings, event codes, channels and status numbers into the text shown for them,
 * and instrument status numbers and alarm flags into value codes. One table holds the words for
 * both readings and events; ReadingToText and EventCodeText look a code up there through find()
 * and differ in what they do when it has no word. Numbers pass through localeNumber(), which
 * applies the user's locale and the adjusted minus sign. The two status functions yield codes of
 * the same numbering, so their result can be handed to the text functions.
 */
#include "core/ValueCodes.h"

#include <QLocale>
#include <QVariant>

#include <cmath>
#include <cstdint>

#include "core/GeneralDate.h"
#include "core/LocaleNumbers.h"

namespace {
// One code can have different words in the two places: -121 reads "*****" as a reading and
// "NODATA" as an event. For an event nullptr and "" both end as an empty text, while a reading
// without a word falls back to its number.
struct CodeText {
    int code;
    const char *reading;  // nullptr: shown as a number
    const char *event;    // nullptr: unknown to the event list
};

// Sorted by code, descending as the table is read.
constexpr CodeText kCodes[] = {
    {56797, "*****", nullptr},
    {65287, "-----", nullptr},
    {65535, "-----", nullptr},
    {-101, "-----", ""},
    {-102, "NORMAL", "NORMAL"},
    {-103, "WARNING", "WARNING"},
    {-104, "ALARM", "ALARM"},
    {-105, "STEL", "STEL"},
    {-106, "TWA", "TWA"},
    {-107, "OVER", "OVER"},
    {-108, "DOWN", "DOWN"},
    {-109, "PANIC", "PANIC"},
    {-110, "ALARM H", "ALARM H"},
    {-111, "MINUS", "MINUS"},
    {-112, "A-1H", "A-1H"},
    {-113, "Temp WARN", "Temp WARN"},
    {-114, "Temp NG", "Temp NG"},
    {-118, "-----", "*****"},
    {-121, "*****", "NODATA"},
    {-130, "Fail(Air)", "Fail(Air)"},
    {-131, "Fail(Span)", "Fail(Span)"},
    {-132, "Fail(Sen.)", "Fail(Sens.)"},
    {-133, "Fail(Com.)", "Fail(Com.)"},
    {-134, "Fail(Ram)", "Fail(Ram)"},
    {-135, "Fail(Rom)", "Fail(Rom)"},
    {-136, "Fail(Ext.)", "Fail(Ext.)"},
    {-137, "Fail(Fol.)", "Fail(Fol.)"},
    {-138, "Fail(BUMP)", "Fail(BUMP)"},
    {-139, "Fail(iSens)", "Fail(iSen.)"},
    {-140, "Fail(N2C)", "Fail(N2C)"},
    {-150, "Fail(ALK.)", "Fail(ALK.)"},
    {-151, "Fail(Li-ion)", "Fail(Li-ion)"},
    {-152, "Fail(FLOW)", "Fail(FLOW)"},
    {-153, "Fail(RAM)", "Fail(RAM)"},
    {-154, "Fail(ROM)", "Fail(ROM)"},
    {-155, "Fail(FRAM)", "Fail(FRAM)"},
    {-156, "Fail(FLA.)", "Fail(FLA.)"},
    {-157, "Fail(CLO.)", "Fail(CLO.)"},
    {-158, "NORMAL", "NORMAL"},
    {-159, "Fail(BKB)", "Fail(BKB)"},
    {-160, "Fail(SUB)", "Fail(SUB)"},
    {-161, "Fail(ACC)", "Fail(ACC)"},
    {-162, "Fail(TEP)", "Fail(TEP)"},
    {-163, "Fail(BLE)", "Fail(BLE)"},
    {-164, "OK(ACC)", "OK(ACC)"},
    {-165, "OK(BLE)", "OK(BLE)"},
    {-170, "CAL ON", "CALON"},
    {-171, "CAL OFF", "CALOFF"},
    {-172, "CLEAR", "CLR"},
    {-173, "LEL", "LEL"},
    {-174, "ppm", "ppm"},
    {-175, "vol", "vol"},
    {-176, "ELE ON", "EL. ON"},
    {-177, "ELE OFF", "EL.OFF"},
    {-178, "CAT ON", "CATON"},
    {-179, "CAT OFF", "CATOFF"},
    {-180, "AIR", "AIR"},
    {-181, "N2ADJ", ""},
    {-182, "STATION", ""},
    {-193, "-WARNING", "-WARNING"},
    {-194, "-ALARM", "-ALARM"},
    {-195, "-STEL", "-STEL"},
    {-196, "-TWA", "-TWA"},
    {-197, "-OVER", "-OVER"},
    {-198, "-DOWN", ""},
    {-199, "-PANIC", ""},
    {-200, "-ALARM H", "-ALARM H"},
    {-201, "-MINUS", "-MINUS"},
    {-208, nullptr, "DOWN"},
    {-209, nullptr, "PANIC"},
    {-210, "-A-1H", "-A-1H"},
    {-298, "Temp NORMAL", "Temp NORMAL"},
};

// The comparison is exact, so -102 finds its row and -102.5 finds none, as does a value that is
// not a number. The scan goes through the whole table and does not rely on its order.
const CodeText *find(double code)
{
    for (const CodeText &c : kCodes)
        if (static_cast<double>(c.code) == code)
            return &c;
    return nullptr;
}

QString localeNumber(double value, char format, int precision)
{
    QLocale locale = UserLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = locale.toString(value, format, precision);
    const QString minus = locale.negativeSign();
    // Only a sign at the start is replaced; the minus of an exponent stays as the locale writes
    // it.
    if (t.startsWith(minus))
        t.replace(0, minus.size(), ShownNegativeSign(locale));
    return t;
}
}  // namespace

QString ShownNegativeSign(const QLocale &locale)
{
    QString sign = locale.negativeSign();
    // A right-to-left mark before the minus (ar_EG's U+061C) turns the whole text round it: a
    // negative reading would show its unit first, "ppm 0.3-". A left-to-right one, as he_IL has,
    // keeps number and unit in their order and the minus before the digits.
    for (QChar &c : sign)
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            c = QChar(0x200E);
    return sign;
}

QString FormatFixed(double value, int decimals)
{
    return localeNumber(value, 'f', decimals);
}

QString FormatGeneralNumber(double value, int digits)
{
    return localeNumber(value, 'g', digits);
}

QString IntervalText(double seconds)
{
    // A value that is not a number fails the comparison too and gives the empty text.
    return seconds >= 0 ? FormatFixed(seconds, 0) : QString();
}

QString EventChannelText(const std::optional<qint32> &gasNo)
{
    constexpr qint32 kBody = 15;
    constexpr qint32 kLastChannel = 5;
    if (gasNo == kBody)
        return QStringLiteral("-");
    // Channel 0 shows as "1" and 5 as "6"; 6 or a negative number gives the empty text. The digits
    // are plain ones, not the locale's.
    return gasNo && *gasNo >= 0 && *gasNo <= kLastChannel ? QString::number(*gasNo + 1) : QString();
}

QString EventChannelText(const QVariant &stored)
{
    bool ok = false;
    const double n = stored.toDouble(&ok);
    // The range is tested before the cast to qint32, which is undefined for a double that does not
    // fit. Infinity equals its own truncation and is stopped only by the limit; 2.5 is stopped by
    // the test for a whole number.
    const bool whole = ok && n == std::trunc(n) && std::fabs(n) <= INT32_MAX;
    return EventChannelText(whole ? std::optional<qint32>(qint32(n)) : std::nullopt);
}

QString PowerTypeText(const std::optional<bool> &on)
{
    // The outer test asks whether a value is stored, the inner one what it is; a stored false must
    // give "OFF" and not the empty text.
    return on ? (*on ? QStringLiteral("ON") : QStringLiteral("OFF")) : QString();
}

QString StoredText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString StoredValueText(const QVariant &value, NumberDigits digits)
{
    // Only these four types are formatted as numbers. A value of another type, also a text made of
    // digits, keeps its stored form.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return InDigits(FormatGeneralNumber(value.toDouble()), digits);
    default: return StoredText(value);
    }
}

QString ReadingToText(float reading, int decimals)
{
    // The lookup comes before the number is formatted, so a reading equal to a code is not shown
    // as a number. Code -208 has a row but no reading word and therefore shows as "-208".
    const CodeText *c = find(reading);
    if (c && c->reading)
        return QString::fromLatin1(c->reading);
    return FormatFixed(reading, decimals >= 0 && decimals <= 3 ? decimals : 0);
}

QString EventCodeText(qint32 code)
{
    // The codes with event words are all negative, so zero and positive numbers skip the search.
    const CodeText *c = code < 0 ? find(code) : nullptr;
    return c && c->event ? QString::fromLatin1(c->event) : QString();
}

qint16 StatusIndexToCode(const QString &text)
{
    bool ok = false;
    const float v = ParseSingle(text, &ok);
    if (!ok)
        return 0;
    // With the usual rounding mode 3.4 becomes 3 and gives -105, while 2.5 goes to the even 2 and
    // gives -104. The cast to int below picks the overload that takes the number.
    const double n = std::nearbyint(v);
    // every status number is small: anything else (also not a number) names no status
    return n >= 0 && n <= 255 ? StatusIndexToCode(static_cast<int>(n)) : ValueCode::NoValue;
}

qint16 StatusIndexToCode(int n)
{
    // Each range maps a block of status numbers onto a falling block of codes, the first number to
    // the first code. Status 4 gives -102 - 4 = -106 (TWA), 20 gives -130 - 4 = -134 (Fail(Ram))
    // and 53 gives -170 - 5 = -175 (vol). A range made longer here also needs rows in kCodes, or
    // its codes show as bare numbers.
    if (n >= 0 && n <= 5)
        return static_cast<qint16>(-102 - n);
    if (n >= 6 && n <= 10)
        return static_cast<qint16>(-193 - (n - 6));
    if (n >= 16 && n <= 26)
        return static_cast<qint16>(-130 - (n - 16));
    if (n >= 32 && n <= 47)
        return static_cast<qint16>(-150 - (n - 32));
    if (n >= 48 && n <= 60)
        return static_cast<qint16>(-170 - (n - 48));
    // These numbers lie outside the even blocks: 64 gives -108, although the block from 0 to 5
    // ends at -107.
    switch (n) {
    case 11: return -110;
    case 12: return -111;
    case 13: return -200;
    case 14: return -201;
    case 15: return -112;
    case 64: return -108;
    case 65: return -109;
    case 66: return -113;
    case 67: return -114;
    case 72: return -198;
    case 73: return -199;
    case 78: return -298;
    case 79: return -210;
    default: return ValueCode::NoValue;
    }
}

qint16 StatusFlagsToCode(qint16 flags)
{
    // 255 has every tested bit set and would come out as Stel below, so it must be sorted out
    // first.
    if (flags <= 0 || flags == 255)
        return ValueCode::NoValue;
    // Several bits can be set at once, and the order of the tests decides which one is reported.
    // Flags 3 (2 + 1) give Alarm and flags 10 (8 + 2) give Stel; flags 4 match no test and give
    // NoValue.
    if (flags & 8)
        return ValueCode::Stel;
    if (flags & 16)
        return ValueCode::Twa;
    if (flags & 128)
        return ValueCode::Over;
    if (flags & 2)
        return ValueCode::Alarm;
    if (flags & 1)
        return ValueCode::Warning;
    return ValueCode::NoValue;
}
