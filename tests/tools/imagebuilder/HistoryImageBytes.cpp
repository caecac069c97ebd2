/*
 * Encodes history and snapshot records as 256-byte pages for test images. Both encoders switch
 * upper limits off in a copy of the header, append their own fields and entries, and pass the
 * result through page, which fixes the length. FourGasHeader supplies a ready header for them.
 */
#include "imagebuilder/HistoryImageBytes.h"

#include "imagebuilder/MemoryImage.h"

namespace {
constexpr int kPageSize = 256;

QByteArray page(QByteArray bytes)
{
    // Whatever lies past 256 bytes is dropped without notice, even in the middle of an entry.
    bytes = bytes.left(kPageSize);
    bytes.append(kPageSize - bytes.size(), char(0xFF));
    return bytes;
}

ChannelBlockSpec gas(quint8 code, const char *name, quint16 full, quint8 format)
{
    ChannelBlockSpec c;
    c.code = code;
    c.name = QString::fromLatin1(name);
    c.full = full;
    c.desit = 1;
    c.format = format;
    return c;
}
}  // namespace

QByteArray EncodeHistoryBlock(const HistoryBlockSpec &spec)
{
    LogHeaderSpec header = spec.header;
    header.upperLimits = false;
    QByteArray b = EncodeLogHeader(header);
    b += TextField(spec.dockSerial, 20);
    b += QByteArray(2, '\0');
    // Neither a count nor an end byte is written; the last entry is followed by the 0xFF fill.
    for (const HistoryEntrySpec &e : spec.entries) {
        b += char(e.code);
        b += WordBytes(e.before);
        b += WordBytes(e.after);
        b += char(e.judge);
        b += char(e.sign);
    }
    return page(b);
}

QByteArray EncodeSnapShotPage(const SnapShotPageSpec &spec)
{
    LogHeaderSpec header = spec.header;
    header.upperLimits = false;
    QByteArray b = EncodeLogHeader(header);
    b += QByteArray(2, '\0');
    // Readings carry no channel number, so their order alone tells them apart.
    for (const SnapReadingSpec &r : spec.readings) {
        b += WordBytes(r.count);
        b += char(r.status);
    }
    return page(b);
}

LogHeaderSpec FourGasHeader(const VbDate &date, const QByteArray &serial)
{
    LogHeaderSpec h;
    h.userId = QStringLiteral("USER1");
    h.stationId = QStringLiteral("STATION1");
    h.serial = serial;
    h.interval = 10;
    h.date = date;
    h.channels = {gas(0x02, "CH4", 100, 0x10), gas(0x03, "O2", 250, 0x01), gas(0x04, "H2S", 300, 0x21),
                  gas(0x05, "CO", 500, 0x20)};
    h.upperLimits = false;
    return h;
}
