#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

#include "core/LocaleNumbers.h"

// How gas readings, channel titles and command numbers are written, and how instrument texts are
// read back. Instrument texts always use "." as decimal mark.

// "#0", "#0.0" ... "#0.000000000" for 0..9 decimals, "" otherwise.
QString DecimalsFormat(int decimals);
// Characters after the first "." (blanks included); 0 without one.
int CountDecimals(const QString &text);
// Display text of a gas reading. With unitOut non-empty on entry the unit is handed back through it;
// with it empty the unit is appended to the text.
QString FormatGasReading(float value, int decimals, float upperLimit, float fullScale, int lowDecimals,
                         float lowFullScale, int lowFlag, const QString &unit, const QString &lowUnit,
                         QString &unitOut);
// Unit text with a leading blank.
QString UnitSuffixText(int rangeCode, float selector, float value, float limit, const QString &upperUnit,
                       const QString &unit);
// A number text, or "OVER" outside 0..limit; "-----" for limit -101; a non-number as it is.
QString ValueTextOrOver(const QString &text, float limit);
// A full scale with that many decimals (0 to 9), or in its plain form ("12.5") for any other count.
QString FullScaleText(float fullScale, int decimals);
// "CH4(100%LEL)"; "----(---)" for a blank name; no number for full scale -1. The name and unit as
// stored, the full scale in the digits asked for.
QString GasTitleText(const QString &name, const QString &unit, float fullScale, int decimals,
                     NumberDigits digits = NumberDigits::Shown);
// The 8-character number field of a write command, in ASCII digits with "." under every locale:
// "********" for a negative value. A value
// whose text is wider than 8 characters is refused (no value), never cut.
std::optional<QString> FormatCommandNumber(float value, int decimals);
// A value field of an instrument reply: a number, or the code of its keyword.
float ParseInstrumentValue(const QString &text);
// List position of a logging interval in seconds on the option page.
int IntervalCode(int seconds);
// The value on the step grid (halves to even); 0 for a negative value or a zero step.
float QuantizeToStep(float value, float step);
// Value of a logger count of the memory image.
inline float DecodeRawCount(qint32 raw)
{
    if (raw <= 53248)
        return static_cast<float>(raw);
    return static_cast<float>((raw - 53248) * 100.0 + 50000.0);
}
