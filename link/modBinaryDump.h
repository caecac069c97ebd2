#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

#include "core/VbDate.h"

// Reading the instrument's memory image ("QM7T.DAT"). The image is loaded into memory once and every
// reader works on that byte span; each read checks its bounds and throws DumpRangeError, which the log
// parsers catch per log, so bad bytes never read outside the image or a page buffer.

namespace DumpLayout {
constexpr qint32 ImageSize = 0x100000;
constexpr qint32 AlarmAreaStart = 0x10000;
constexpr qint32 AlarmBlockSize = 0x3000;
constexpr qint32 AlarmLastBlock = 0x2B000;  // tenth block
constexpr qint32 IntervalAreaStart = 0x3E000;
constexpr qint32 IntervalLastPage = 0x4FF00;
constexpr qint32 IntervalAreaEnd = 0x4FFFF;
constexpr qint32 PageSize = 256;
}  // namespace DumpLayout

class DumpRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// The image with the bytes missing at its end read as never written (0xFF).
QByteArray PaddedDumpImage(QByteArray image);
// Reads the whole image file; a shorter file reads as if its missing bytes were never read (0xFF).
bool LoadDumpImage(const QString &path, QByteArray &image, QString *error = nullptr);
// Writes count bytes of 0xFF from the start of the file; a longer existing file keeps its tail.
bool CreateBlankDump(const QString &path, qint64 count, QString *error = nullptr);

// Used part of the alarm-trend blocks and of the interval ring. State: 0 no data, 1 not wrapped,
// 2 wrapped at the area's start, 3 wrapped inside the area. The alarm finder leaves last and state
// untouched (and gives first -1) when no block is erased.
void FindAlarmArea(QByteArrayView image, qint32 &first, qint32 &last, qint16 &state);
void FindIntervalArea(QByteArrayView image, qint32 &first, qint32 &last, qint16 &state);
// Offset of the first EE EE whose byte four after the first EE is 0x00 or 0x40, the second EE at most
// at end; -1 when there is none.
qint32 FindLogHeader(QByteArrayView image, qint32 start, qint32 end);

QByteArray ReadDumpBytes(QByteArrayView image, qint64 offset, qint64 count);
// Steps the interval walk to its next page and reads it into buffer; false ends the walk.
bool NextIntervalPage(qint16 &state, QByteArrayView image, qint32 last, qint32 &page, int &position,
                      int pageSize, QByteArray &buffer, int &erasedCount);

// Throws DumpRangeError for a read of count bytes at position outside size bytes.
[[noreturn]] void DumpOutOfRange(qint64 position, qint64 count, qint64 size);

// Inline: the parsers read every reading's bytes through these.
inline quint8 DumpByte(QByteArrayView bytes, qint64 position)
{
    if (position < 0 || position >= bytes.size())
        DumpOutOfRange(position, 1, bytes.size());
    return quint8(bytes[position]);
}

inline quint16 DumpWord(QByteArrayView bytes, qint64 position)  // big-endian
{
    if (position < 0 || position > bytes.size() - 2)
        DumpOutOfRange(position, 2, bytes.size());
    return quint16(quint8(bytes[position]) << 8 | quint8(bytes[position + 1]));
}
// Six bytes year - 2000, month, day, hour, minute, second; an impossible date gives the empty date.
VbDate DumpDate(QByteArrayView bytes, qint64 position);
// Zero bytes read as blanks; text in the code page of the interface language, not trimmed.
QString DumpText(QByteArrayView bytes, qint64 position, qint64 count);
// DD DD -121, FE FE -118, FF FF -101, any other pair 0.
inline qint32 SpecialCode(quint8 high, quint8 low)
{
    if (high != low)
        return 0;
    switch (high) {
    case 0xDD: return -121;
    case 0xFE: return -118;
    case 0xFF: return -101;
    default: return 0;
    }
}
