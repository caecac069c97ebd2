#pragma once
#include <QString>

// Eight hex digits, most significant byte first, as the bit pattern of a single-precision number.
// Throws ReplyConversionError when a pair is not two hex digits (also for a shorter text).
float HexToSingle(const QString &text);
