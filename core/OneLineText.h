#pragma once
#include <QString>

// A text for one line of a cell or a printed row: a line break (CR, LF or CR LF) shows as "¶" and
// any other control character as "·", so that a value holding them is seen whole and in its place.
QString OneLineText(const QString &text);
