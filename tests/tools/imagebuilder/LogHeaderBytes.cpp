/*
 * Encodes the log header that the log kinds share, field after field without gaps. Its length
 * depends on the spec: 69 bytes plus 28 per channel, 13 more with range limits, and 2 per upper
 * limit.
 */
#include "imagebuilder/LogHeaderBytes.h"

#include "imagebuilder/MemoryImage.h"

ChannelBlockSpec GasChannelBlock(int channel, const char *name, quint8 format, quint16 full)
{
    ChannelBlockSpec c;
    c.code = quint8(0x02 + channel);
    c.name = QString::fromLatin1(name);
    c.format = format;
    c.full = full;
    return c;
}

QByteArray EncodeLogHeader(const LogHeaderSpec &spec)
{
    QByteArray b("\xEE\xEE", 2);
    b += WordBytes(spec.logNo);
    b += char(spec.kind);
    b += TextField(spec.userId, 16);
    b += TextField(spec.stationId, 16);
    b += char(0);
    // Cutting to 20 first keeps the padding count from going negative; "123456" gets 14 zero
    // bytes.
    QByteArray serial = spec.serial.left(20);
    serial.append(20 - serial.size(), '\0');
    b += serial;
    b += WordBytes(spec.interval);
    for (const ChannelBlockSpec &c : spec.channels) {
        b += char(c.code);
        b += TextField(c.name, 10);
        b += WordBytes(c.full);
        b += WordBytes(c.desit);
        b += char(c.format);
        for (quint16 w : {c.warning, c.alarm, c.stel, c.twa, c.ratio, c.third})
            b += WordBytes(w);
    }
    b += char(spec.endCode);
    if (spec.endCode == 0x08 || spec.endCode == 0x28 || spec.endCode == 0x48) {
        for (quint16 w : spec.rangeLimits)
            b += WordBytes(w);
        b += char(0);
    }
    // dateBytes goes out as it is, so it must hold exactly six bytes or everything after it
    // shifts.
    b += spec.dateBytes.isEmpty() ? DateBytes(spec.date) : spec.dateBytes;
    b += char(spec.lunchBreak);
    b += char(spec.ah1);
    if (spec.upperLimits) {
        // one word per gas channel 0 to 4 that has a block, in channel order (the last block counts)
        for (int channel = 0; channel < 5; ++channel) {
            const ChannelBlockSpec *last = nullptr;
            // The mask 0x9F drops bits 5 and 6, so 0x03, 0x23 and 0x43 all count as channel 1,
            // while 0x13 does not.
            for (const ChannelBlockSpec &c : spec.channels)
                if ((c.code & 0x0F) - 2 == channel && (c.code & 0x9F) <= 0x07)
                    last = &c;
            if (last)
                b += WordBytes(last->upperLimit);
        }
    }
    return b;
}
