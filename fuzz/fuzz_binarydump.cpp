// The memory-image reading functions over any bytes: the area finders, the header search, the ring
// walk and the field readers never crash, hang or read outside the image or a page.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "link/modBinaryDump.h"

namespace {
using namespace DumpLayout;

qint32 word32(const uint8_t *data, size_t size, size_t at)
{
    quint32 v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | (at + i < size ? data[at + i] : 0);
    return qint32(v);
}

// The input lands in the alarm blocks' first bytes and over the interval ring of an image kept
// between runs; only those places are reset.
const QByteArray &imageOf(const uint8_t *data, size_t size)
{
    static QByteArray image(ImageSize, char(0xFF));
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype ring = IntervalAreaEnd + 1 - IntervalAreaStart;
    image.replace(IntervalAreaStart, ring, QByteArray(ring, char(0xFF)));
    image.replace(IntervalAreaStart, qMin(input.size(), ring), input.left(ring));
    for (qint32 k = 0; k < 10; ++k) {
        const qint32 block = AlarmAreaStart + k * AlarmBlockSize;
        image.replace(block, 16, QByteArray(16, char(0xFF)));
        image.replace(block, qMin<qsizetype>(16, qMax<qsizetype>(input.size() - 16 * k, 0)), input.mid(16 * k, 16));
    }
    return image;
}

// Reads that may leave the span must throw, never read past it.
template <class Read>
void guarded(Read read)
{
    try {
        read();
    } catch (const DumpRangeError &) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(IntervalAreaEnd + 1 - IntervalAreaStart))
        return 0;
    const QByteArray &image = imageOf(data, size);

    qint32 first = 0, last = 0;
    qint16 state = 0;
    FindAlarmArea(image, first, last, state);
    FindIntervalArea(image, first, last, state);
    // The ring walk from wherever the finder put it, as the interval parser walks it.
    if (state != 0) {
        qint32 page = first - first % PageSize;
        int position = 0, erased = 0;
        QByteArray buffer;
        for (int steps = 0; steps < 2 * 288 + 8; ++steps) {
            bool more = false;
            guarded([&] { more = NextIntervalPage(state, image, last, page, position, PageSize, buffer, erased); });
            if (!more)
                break;
        }
    }

    // Arbitrary positions and counts, also negative and past the end, over the raw input.
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint32 a = word32(data, size, 0), b = word32(data, size, 4);
    (void)FindLogHeader(bytes, a, b);
    (void)FindLogHeader(image, a, b);
    guarded([&] { (void)ReadDumpBytes(bytes, a, b % 4096); });
    guarded([&] { (void)DumpByte(bytes, a); });
    guarded([&] { (void)DumpWord(bytes, b); });
    guarded([&] { (void)DumpDate(bytes, size ? data[0] % qMax<size_t>(size, 1) : 0); });
    guarded([&] { (void)DumpDate(bytes, a); });
    guarded([&] { (void)DumpText(bytes, size > 1 ? data[1] : 0, size > 2 ? data[2] : 0); });
    guarded([&] { (void)DumpText(bytes, a, b); });
    if (size >= 2)
        (void)SpecialCode(data[0], data[1]);
    return 0;
}
