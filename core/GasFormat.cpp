/*
 * Turns gas readings, full scales and command numbers into text, and reply fields of the
 * instrument back into numbers. Special float values stand for states rather than measurements, so
 * they are tested before any arithmetic or range check. Display texts go through the locale
 * helpers, while the command field is built with plain ASCII digits.
 */
#include "core/GasFormat.h"

#include <cmath>

#include "core/LocaleNumbers.h"
#include "core/Rounding.h"
#include "core/ValueCodes.h"
#include "core/VbText.h"

namespace {
int readingDecimals(int d)
{
    return d >= 0 && d <= 3 ? d : 0;
}

// Whether the number the reading's text shows stays within the limit: the rounded number, not its
// text, which a locale may write in its own digits and marks.
bool shownWithin(float value, int decimals, float limit)
{
    // With one decimal and a limit of 100, 100.04 rounds to 100.0 and is shown, while 100.06
    // rounds to 100.1 and is over. The rounded double is narrowed because a limit of 0.7 held as a
    // float lies just below 0.7, and an equal reading would otherwise count as over.
    return static_cast<float>(FixedTextValue(static_cast<double>(value), decimals)) <= limit;
}
}  // namespace

QString DecimalsFormat(int decimals)
{
    if (decimals < 0 || decimals > 9)
        return QString();
    return decimals == 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
}

int CountDecimals(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : static_cast<int>(text.size() - (dot + 1));
}

QString FormatGasReading(float value, int decimals, float upperLimit, float fullScale, int lowDecimals,
                         float lowFullScale, int lowFlag, const QString &unit, const QString &lowUnit,
                         QString &unitOut)
{
    // These codes must come before the negative check: with an upper limit of 100, -101 would
    // otherwise read "-OVER".
    if (value == -101.0f || value == -118.0f || value == 65535.0f || value == 65287.0f) {
        unitOut.clear();
        return QStringLiteral("-----");
    }
    if (value == -121.0f || value == 56797.0f) {
        unitOut.clear();
        return QStringLiteral("*****");
    }
    // A tenth of the upper limit is tolerated below zero: with 100, -10 is still shown and -10.5
    // is not. An upper limit of zero or less turns the check off.
    if (upperLimit > 0 && value < static_cast<float>(-upperLimit / 10.0f)) {
        unitOut.clear();
        return QStringLiteral("-OVER");
    }
    const bool low = lowFlag != 0;
    const int d = readingDecimals(low ? lowDecimals : decimals);
    const float limit = low ? lowFullScale : fullScale;
    const QString &u = low ? lowUnit : unit;
    const QString over = low ? QStringLiteral("over") : QStringLiteral("OVER");
    const QString t = FormatFixed(value, d);
    // a range whose full scale or decimals are not stored shows no reading (neither "over" nor a
    // number rounded to digits it does not have)
    if (fullScale == -101.0f || limit == -101.0f || (low ? lowDecimals : decimals) == ValueCode::NoValue) {
        unitOut.clear();
        return QStringLiteral("-----");
    }
    // unitOut chooses the form on entry and is overwritten here. The texts without a unit clear
    // it, so a caller that reuses the variable must fill it again or the next reading gets its
    // unit appended.
    if (!unitOut.isEmpty()) {
        unitOut = u;
        return shownWithin(value, d, limit) ? t : over;
    }
    return shownWithin(value, d, limit) ? t + QLatin1Char(' ') + u : over;
}

QString UnitSuffixText(int rangeCode, float selector, float value, float limit, const QString &upperUnit,
                       const QString &unit)
{
    if (selector > 0) {
        switch (rangeCode) {
        case -173: return QStringLiteral(" %LEL");
        case -174: return QStringLiteral(" ppm");
        case -175: return QStringLiteral(" vol%");
        default: return QString();
        }
    }
    // A value equal to the limit still takes the ordinary unit.
    if (!upperUnit.isEmpty() && value > limit)
        return QLatin1Char(' ') + upperUnit;
    return QLatin1Char(' ') + unit;
}

QString ValueTextOrOver(const QString &text, float limit)
{
    if (limit == -101.0f)
        return QStringLiteral("-----");
    bool ok = false;
    const float v = ParseSingle(text, &ok);
    if (!ok)
        return text;
    return v >= 0 && v <= limit ? text : QStringLiteral("OVER");
}

QString GasTitleText(const QString &name, const QString &unit, float fullScale, int decimals, NumberDigits digits)
{
    if (TrimBlanks(name).isEmpty())
        return QStringLiteral("----(---)");
    // Both -1 and -101 leave the number out, whereas GasTitleOf does so for -101 alone.
    if (fullScale == -1.0f || fullScale == -101.0f)
        return name + QLatin1Char('(') + unit + QLatin1Char(')');
    return name + QLatin1Char('(') + InDigits(FullScaleText(fullScale, decimals), digits) + unit + QLatin1Char(')');
}

QString FullScaleText(float fullScale, int decimals)
{
    // DecimalsFormat serves only as the test for 0 to 9 decimals; its pattern is not used.
    return DecimalsFormat(decimals).isEmpty() ? SingleToText(fullScale) : FormatFixed(fullScale, decimals);
}

std::optional<QString> FormatCommandNumber(float value, int decimals)
{
    if (value < 0)
        return QStringLiteral("********");
    // the instrument reads ASCII digits and "." whatever the user's locale
    const QString t = QString::number(static_cast<double>(value), 'f', decimals >= 1 && decimals <= 3 ? decimals : 0);
    // 12345.5 with three decimals is "12345.500", nine characters, and is refused; with one
    // decimal it is padded to " 12345.5".
    if (t.size() > 8)
        return std::nullopt;
    return t.rightJustified(8, QLatin1Char(' '));
}

float ParseInstrumentValue(const QString &text)
{
    bool ok = false;
    const float v = ParseSingle(text, &ok);
    if (ok)
        return v;
    // Three letters decide, in either case, so "OVER" and "over" give the same code. Text that
    // matches no keyword ends as NoValue.
    const QString key = TrimBlanks(text).left(3).toUpper();
    if (key == QLatin1String("OVE"))
        return ValueCode::Over;
    if (key == QLatin1String("WAR"))
        return ValueCode::Warning;
    if (key == QLatin1String("ALR"))
        return ValueCode::Alarm;
    if (key == QLatin1String("STE"))
        return ValueCode::Stel;
    if (key == QLatin1String("TWA"))
        return ValueCode::Twa;
    // A failure or a max/min mark carries no reading.
    if (key == QLatin1String("FAI") || key == QLatin1String("MAX") || key == QLatin1String("MIN"))
        return 0;
    if (key == QLatin1String("NOR"))
        return ValueCode::Normal;
    return ValueCode::NoValue;
}

int IntervalCode(int seconds)
{
    switch (seconds) {
    case 10: return 0;
    case 20: return 1;
    case 30: return 2;
    case 60: return 3;
    case 180: return 4;
    case 600: return 6;
    // Any other interval takes position 5, which lies between 180 and 600 seconds.
    default: return 5;
    }
}

float QuantizeToStep(float value, float step)
{
    if (value < 0 || step == 0)
        return 0;
    // With a step of 5, 12.5 is 2.5 steps and goes to 10, while 17.5 is 3.5 steps and goes to 20.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) / step) * step);
}

