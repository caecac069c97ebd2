/*
 * Loads a memory dump, finds where its alarm and interval logs begin and end, and reads pages,
 * dates and text out of it. Both area finders let scanArea locate the written and erased blocks,
 * then use FindLogHeader to place the first record. Their first, last and state results describe
 * the run of blocks, and NextIntervalPage steps through pages by such a last and state, changing
 * the caller's variables as it goes. Reads outside the bytes at hand throw DumpRangeError.
 */
#include "link/modBinaryDump.h"

#include <QFile>

#include <utility>

#include "core/AnsiCodePage.h"
#include "core/FileErrorText.h"

using namespace DumpLayout;

namespace {
// Only the first four bytes of a block are looked at, so a block counts as written as soon as one
// of them differs from 0xFF.
bool fourBytesErased(QByteArrayView image, qint32 offset)
{
    if (offset < 0 || offset + 4 > image.size())
        return true;  // beyond the image: never read, so 0xFF
    const auto *p = reinterpret_cast<const uchar *>(image.data()) + offset;
    return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF && p[3] == 0xFF;
}

void checkRange(QByteArrayView bytes, qint64 position, qint64 count)
{
    // Subtracting count from the size, instead of adding it to position, keeps a huge position
    // from overflowing.
    if (position < 0 || count < 0 || position > bytes.size() - count)
        DumpOutOfRange(position, count, bytes.size());
}

// The shared scheme of both area finders over blocks (or pages) of one size.
struct Area {
    qint32 start;
    qint32 lastBlock;
    qint32 blockSize;
};

// n: highest written block (start - size when none); i: lowest erased block (past the area when none).
void scanArea(QByteArrayView image, const Area &a, qint32 &n, qint32 &i)
{
    // The two scans run from opposite ends and are independent: with a gap in the middle, n lies
    // above i; with a log that simply stops, n is the block just below i.
    n = a.start - a.blockSize;
    for (qint32 b = a.lastBlock; b >= a.start; b -= a.blockSize) {
        if (!fourBytesErased(image, b)) {
            n = b;
            break;
        }
    }
    i = a.lastBlock + a.blockSize;
    for (qint32 b = a.start; b <= a.lastBlock; b += a.blockSize) {
        if (fourBytesErased(image, b)) {
            i = b;
            break;
        }
    }
}
}  // namespace

bool LoadDumpImage(const QString &path, QByteArray &image, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    image = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    image = PaddedDumpImage(std::move(image));
    return true;
}

QByteArray PaddedDumpImage(QByteArray image)
{
    // Grows a short image to ImageSize with the erased value; a longer one is left at its length.
    if (image.size() < ImageSize)
        image.append(ImageSize - image.size(), char(0xFF));
    return image;
}

bool CreateBlankDump(const QString &path, qint64 count, QString *error)
{
    QFile f(path);
    // ReadWrite does not truncate: an existing file longer than count keeps its bytes after the
    // blank part.
    if (!f.open(QIODevice::ReadWrite)) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    const QByteArray blank(qMax<qint64>(count, 0), char(0xFF));
    if (f.write(blank) != blank.size()) {
        if (error)
            *error = FileErrorText(f);
        return false;
    }
    return true;
}

// state tells the shape of the log: 0 for none found, 1 for a run from the area start, 2 for a run
// after an erased start, 3 for one that wraps round the area end. first may come back as -1 when
// no header is found.
void FindAlarmArea(QByteArrayView image, qint32 &first, qint32 &last, qint16 &state)
{
    const Area a{AlarmAreaStart, AlarmLastBlock, AlarmBlockSize};
    qint32 n = 0, i = 0;
    scanArea(image, a, n, i);
    // No block is erased. last and state are not set here, so a caller has to look at first before
    // using them.
    if (i == AlarmLastBlock + AlarmBlockSize) {
        first = -1;
        return;
    }
    if (i == AlarmLastBlock) {
        first = FindLogHeader(image, AlarmAreaStart, n + AlarmBlockSize - 1);
        last = AlarmLastBlock - AlarmBlockSize;
        state = 1;
        return;
    }
    // Searches the written blocks above the gap. When nothing is written there, n is below i, the
    // end falls before the start and the result is -1.
    const qint32 c = FindLogHeader(image, i + AlarmBlockSize, n + AlarmBlockSize - 1);
    if (c == -1 && i == AlarmAreaStart) {
        first = AlarmAreaStart;
        last = AlarmAreaStart;
        state = 0;
    } else if (c == -1) {
        first = FindLogHeader(image, AlarmAreaStart, AlarmAreaStart + AlarmBlockSize - 1);
        last = i - AlarmBlockSize;
        state = 1;
    } else if (i == AlarmAreaStart) {
        first = c;
        last = AlarmLastBlock;
        state = 2;
    } else {
        // The oldest record lies above the gap and the newest blocks below it, so last is smaller
        // than first.
        first = c;
        last = i - AlarmBlockSize;
        state = 3;
    }
}

void FindIntervalArea(QByteArrayView image, qint32 &first, qint32 &last, qint16 &state)
{
    const Area a{IntervalAreaStart, IntervalLastPage, PageSize};
    qint32 n = 0, i = 0;
    scanArea(image, a, n, i);
    // Unlike the alarm finder, a page area without an erased page still gives a range, from the
    // area start with the last page left out.
    if (i == IntervalLastPage + PageSize) {
        first = IntervalAreaStart;
        last = IntervalLastPage - PageSize;
        state = 1;
        return;
    }
    if (i == IntervalLastPage) {
        first = FindLogHeader(image, IntervalAreaStart, n + PageSize - 1);
        last = IntervalLastPage - PageSize;
        state = 1;
        return;
    }
    const qint32 c = FindLogHeader(image, i + PageSize, n + PageSize - 1);
    if (c == -1 && i == IntervalAreaStart) {
        first = IntervalAreaStart;
        last = IntervalAreaStart;
        state = 0;
    } else if (c == -1) {
        const qint32 h = FindLogHeader(image, IntervalAreaStart, IntervalAreaStart + PageSize - 1);
        // Without a header in the first page the run is taken from the area start, where the alarm
        // finder would pass on -1.
        first = h == -1 ? IntervalAreaStart : h;
        last = i - PageSize;
        state = 1;
    } else if (i == IntervalAreaStart) {
        first = c;
        last = IntervalAreaEnd;
        state = 2;
    } else {
        first = c;
        last = i - PageSize;
        state = 3;
    }
}

// Looks for two adjacent 0xEE bytes with 0x00 or 0x40 three bytes after the second, and returns
// the offset of the first. With 0xEE at 100 and 101 and 0x40 at 104 the result is 100. The end
// bounds the second marker only; the kind byte may lie past it, within the image.
qint32 FindLogHeader(QByteArrayView image, qint32 start, qint32 end)
{
    const auto *p = reinterpret_cast<const uchar *>(image.data());
    const qint64 size = image.size();
    const qint64 from = qMax<qint64>(start, 0);
    const qint64 to = qMin<qint64>(end, size - 1);
    bool firstMarker = false;
    for (qint64 o = from; o <= to; ++o) {
        if (p[o] == 0xEE && !firstMarker) {
            firstMarker = true;
            continue;
        }
        if (p[o] == 0xEE && o + 3 < size && (p[o + 3] == 0x00 || p[o + 3] == 0x40))
            return qint32(o - 1);
        firstMarker = false;  // a pair that fails its kind test is used up
    }
    return -1;
}

QByteArray ReadDumpBytes(QByteArrayView image, qint64 offset, qint64 count)
{
    checkRange(image, offset, count);
    return image.sliced(offset, count).toByteArray();
}

bool NextIntervalPage(qint16 &state, QByteArrayView image, qint32 last, qint32 &page, int &position,
                      int pageSize, QByteArray &buffer, int &erasedCount)
{
    bool more = true;
    // Outside state 3, page moves on while it is not above last. Once it is, the page stays put,
    // false is returned and the buffer is filled from the same page again.
    if (state != 3) {
        if (page > last || page >= IntervalLastPage)
            more = false;
        else
            page += PageSize;
    } else if (page < IntervalLastPage) {
        page += PageSize;
    } else {
        page = IntervalAreaStart;
        // Any value but 3 would lead the next call into the bounded branch; the caller's state is
        // changed for good.
        state = -1;  // wrapped once: from here on bounded by last
    }
    position = 0;
    buffer = ReadDumpBytes(image, page, pageSize);
    // The caller keeps erasedCount between calls: three pages in a row that begin with two 0xFF
    // bytes end the walk, and a written page starts the count anew.
    if (buffer.size() >= 2 && uchar(buffer.at(0)) == 0xFF && uchar(buffer.at(1)) == 0xFF) {
        if (++erasedCount >= 3)
            more = false;
    } else {
        erasedCount = 0;
    }
    return more;
}

void DumpOutOfRange(qint64 position, qint64 count, qint64 size)
{
    throw DumpRangeError("read of " + std::to_string(count) + " bytes at " + std::to_string(position)
                         + " outside " + std::to_string(size) + " bytes");
}

VbDate DumpDate(QByteArrayView bytes, qint64 position)
{
    checkRange(bytes, position, 6);
    const auto *p = reinterpret_cast<const uchar *>(bytes.data()) + position;
    bool ok = false;
    // The year byte is cut to two digits, so 24 gives 2024 and 0xFF gives 2055. Parts that form no
    // date give the empty date, whereas too few bytes throw above.
    const VbDate d = VbDate::fromParts(2000 + p[0] % 100, p[1], p[2], p[3], p[4], p[5], &ok);
    return ok ? d : VbDate::emptyDate();
}

QString DumpText(QByteArrayView bytes, qint64 position, qint64 count)
{
    checkRange(bytes, position, count);
    QByteArray raw = bytes.sliced(position, count).toByteArray();
    // Zero bytes become blanks before decoding, so they do not end up as null characters in the
    // text.
    raw.replace('\0', ' ');
    return DecodeAnsi(raw);
}

