#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

#include "core/LocaleNumbers.h"

class QLocale;
class QVariant;

// Readings, trend values and events share negative value codes in place of a number.
namespace ValueCode {
inline constexpr int NoValue = -101;     // "-----"
inline constexpr int Normal = -102;
inline constexpr int Warning = -103;
inline constexpr int Alarm = -104;
inline constexpr int Stel = -105;
inline constexpr int Twa = -106;
inline constexpr int Over = -107;
inline constexpr int OutOfRange = -118;  // image word FE FE
inline constexpr int NoData = -121;      // image word DD DD
// Raw image words that may reach the text functions unconverted.
inline constexpr int RawNoValue = 65535;
inline constexpr int RawNoValueAlt = 65287;
inline constexpr int RawNoData = 56797;
}  // namespace ValueCode

// Text of a reading: the code's reading word, or the number with that many decimals (0..3, else 0).
QString ReadingToText(float reading, int decimals);
// Word of an event code in event lists; "" for codes without one.
QString EventCodeText(qint32 code);
// Code of an instrument status number given as text; 0 when the text is not a number.
qint16 StatusIndexToCode(const QString &text);
// ... given as the number itself, as the memory image holds it.
qint16 StatusIndexToCode(int n);
// Alarm-state code of an alarm flag byte.
qint16 StatusFlagsToCode(qint16 flags);

// Numbers as the user's locale writes them (its digits and marks), without group separators, and
// with a minus that keeps a negative number's text in the direction of a positive one's.
QString ShownNegativeSign(const QLocale &locale);
// ... with d decimals ("#0", "#0.0", ...)
QString FormatFixed(double value, int decimals);
// ... in the short general form, at most that many significant digits ("12.5", "0.125")
QString FormatGeneralNumber(double value, int digits = 7);
// A trend's sampling interval in seconds, 0 as "0"; "" for one not stored (a negative).
QString IntervalText(double seconds);
// The channel of a stored alarm or trouble event: 0 to 5 counted from 1, "-" for the instrument body
// (15); "" where none is stored or the number names no channel.
QString EventChannelText(const std::optional<qint32> &gasNo);
// The channel of a stored GasNo; a value that names none (no whole number) is an empty cell.
QString EventChannelText(const QVariant &stored);
// "ON" or "OFF" of a stored power event; "" where none is stored.
QString PowerTypeText(const std::optional<bool> &on);
// A value from outside the program, shown and written as it was stored, Null as "".
QString StoredText(const QVariant &value);
// A stored number (a Float column) in the locale's number form, in the digits asked for; a stored
// text as it was stored; Null as "".
QString StoredValueText(const QVariant &value, NumberDigits digits);
