#pragma once
#include <QString>
#include <QtGlobal>

#include "core/GeneralDate.h"
#include "core/VbDate.h"

// Character checks for instrument texts and for the station and user IDs, and the placeholders of
// blank identifiers. Only ASCII counts; the wide identifier set applies only when the caller allows
// it and the connected model (ResModelName) is exactly "QM-7TPro".

enum IdKind { IdUser = 0, IdStation = 1, IdSerial = 2, IdSerialOther = 3, IdFolder = 4 };

bool IsHeaderTextValid(const QString &text);
bool IsHeaderKeyValid(qint16 keyCode);
// May change a lower-case letter in key to upper case.
bool FilterIdKey(qint16 &key, bool wideAllowed, bool apostropheAllowed);
bool IsIdTextValid(const QString &text, bool wideAllowed, bool apostropheAllowed);
// The trimmed text, or the placeholder of its kind: 16 "-" (user, station), 20 "-" (serial), "*" (folder).
QString BlankIdText(const QString &text, int kind);
// Apostrophes doubled; a blank text becomes n blanks. For display and exports only: the program
// binds every SQL value.
QString SqlQuote(const QString &text, int n);
bool IsAllDigits(const QString &text);

// The date of a channel's maximum or minimum: "-----" for an out-of-range value (-118), "*****" for
// the empty date, else "mm/dd hh:nn:ss" with the locale's separators and digits (FormatDatePattern).
QString MaxDateText(float value, const VbDate &date, const QLocale &locale = UserLocale());
QString MinDateText(float value, const VbDate &date, const QLocale &locale = UserLocale());
