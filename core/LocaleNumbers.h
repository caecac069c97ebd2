#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QLocale;

// Numbers that files, stored texts and the instrument write with "." as decimal mark, read the same
// under every user locale. Under a locale whose decimal mark is ",", a "," is taken as the mark too
// (texts the user typed). Group separators are never accepted.

// True when the user's locale writes 1.5 without a ".".
bool DecimalIsComma();
// Field separator of exported text: "," or, when the decimal mark is a comma, ";".
QString ListSeparator();
// What the program stores and writes for other programs (the database, exported files, the
// clipboard, its own files) holds numbers in ASCII digits with a plain "-" and no direction marks,
// whatever the locale shows on screen. Their decimal mark is "," where the locale writes one, "."
// otherwise (also where the locale's own mark is of another script, as "٫").
QString PlainDecimalMark();
// A text as the program shows it (a reading, a title, a date, a count) in that form: every
// script's digits ASCII, the locale's decimal mark and the Arabic one that mark, every minus "-",
// no direction marks. Other characters (words, units, "°") stay.
QString PlainDigits(const QString &shown);
// ... shown in that locale.
QString PlainDigits(const QString &shown, const QLocale &locale);
// Where a text the program forms goes: the screen and paper (the locale's own digits) or a file,
// the database or the clipboard (PlainDigits).
enum class NumberDigits { Shown, Plain };
QString InDigits(const QString &shown, NumberDigits digits);
// The number of a text (blanks around it allowed) or of a numeric value. ok = false when the
// value is not a number (the result is then 0).
float ParseSingle(const QString &text, bool *ok = nullptr);
float ParseSingle(const QVariant &value, bool *ok = nullptr);
bool IsNumericDot(const QString &text);
// The number of a text a person typed or the program showed: one ParseSingle reads, or one in any
// script's digits with the user's locale's decimal mark, its signs and direction marks ("۱۲٫۵"
// under fa_IR is 12.5). ok = false for a code such as "-----" (the result is then 0).
float ParseShownNumber(const QString &text, bool *ok = nullptr);
bool IsShownNumber(const QString &text);
// A value kept with c decimal places brought to b places; -101 (no value) in any of the three, or a
// result no float holds, gives -101.
float RescaleValue(float value, qint16 b, qint16 c);
// Splits a channel title "name(100 %LEL)" into the number after "(" and the rest "name( %LEL)"; the
// number in ASCII digits or as the locale shows it ("۲۵٫۰" under fa_IR).
void SplitParenNumber(const QString &text, QString &rest, QString &number);
// A new GUID in lower case without braces (36 characters), "" when none can be made.
QString NewGuidText();

// The number written for a file or the instrument: the short general form of a single (at most seven
// significant digits), "." as decimal mark, no group separators.
QString SingleToText(float value);
