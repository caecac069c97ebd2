#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Lists the settings that differ between two setting images (496 hexadecimal digits each): one
// line per changed setting, the label, a tab and the new value, channels first, then the
// instrument-wide settings. chgDat holds the lines (one empty text when none) and cnt their
// number. The current image must hold the 248 bytes (a last lone digit is a byte of its own); a
// shorter previous one is compared as zeros past its end, digits past the 248 bytes are not read.
// A byte whose digits are not hexadecimal is unknown: a setting holding one in the current image
// is listed as one that cannot be read, one holding one only in the previous image is listed with
// its value and a note that the value before it cannot be read. A current image too short, or of
// which no byte reads, gives no lines and false.
bool getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat, qint16 &cnt);

// Binary digits of a number, most significant first, without leading zeros ("" for 0 and below).
QString Dec2Bin(qint16 hexNum);
// The number of a text of binary digits (any character but "1" counts as 0); false on overflow.
bool Bin2Dec(const QString &binStr, qint16 &value);
// "#0", "#0.0", "#0.00", "#0.000" by the number of decimals; "#0" for any other number.
QString FormatByDecimals(float value, qint16 decimals);
