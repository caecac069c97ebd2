/*
 * Encodes interval-trend records and trailers and lays them onto the ring's pages, and encodes
 * alarm-trend blocks of fixed size. For an interval log, IntervalRingWriter is called in the order
 * header, records, trailer; it shares the current page, the position on it and whether a data
 * section is open between these calls.
 */
#include "imagebuilder/TrendImageBytes.h"

#include "link/modBinaryDump.h"

QByteArray IntervalValue(int channel, quint16 count, quint8 run, bool negative)
{
    QByteArray b = WordBytes(count);
    // Channel 5 normally gives 0x85; a negative value has 0x95 whatever the channel passed.
    b += char(negative ? 0x95 : 0x80 + channel);
    b += char(run);
    return b;
}

QByteArray IntervalEvent(int channel, quint16 offset, quint8 status, const QByteArray &station)
{
    QByteArray b = WordBytes(offset);
    b += char(0x70 + channel);
    b += char(status);
    if (status == 60) {
        QByteArray text = station.left(16);
        text.append(16 - text.size(), '\0');
        b += text;
    }
    return b;
}

QByteArray EncodeIntervalTrailer(const IntervalTrailerSpec &spec)
{
    // A missing date still takes six bytes, DD DD and four zeros, so the fields after it keep
    // their places.
    const auto date = [](const std::optional<VbDate> &d) { return d ? DateBytes(*d) : QByteArray("\xDD\xDD\0\0\0\0", 6); };
    QByteArray b("\xEE\xEE\0\0", 4);
    for (const TrailerChannelSpec &c : spec.channels) {
        b += char(c.codeBase + c.channel);
        b += WordBytes(c.avr) + WordBytes(c.max) + date(c.maxDate) + WordBytes(c.min) + date(c.minDate);
        b += char(c.signs);
    }
    b += char(0x26);
    b += date(spec.end);
    return b;
}

IntervalRingWriter::IntervalRingWriter(MemoryImage &image, qint32 firstPage) : m_image(image), m_page(firstPage) {}

void IntervalRingWriter::newPage()
{
    m_page = m_page >= DumpLayout::IntervalLastPage ? DumpLayout::IntervalAreaStart : m_page + 256;
    m_pos = 0;
    m_inData = false;
    ++m_pagesUsed;
}

void IntervalRingWriter::put(const QByteArray &bytes)
{
    m_image.write(m_page + m_pos, bytes);
    m_pos += int(bytes.size());
}

void IntervalRingWriter::header(const LogHeaderSpec &spec, bool samePage)
{
    const QByteArray b = EncodeLogHeader(spec);
    // A header at position 0 stays on its page, so the first log begins on firstPage itself.
    if (m_pos > 0 && !(samePage && fits(int(b.size()))))
        newPage();
    m_lastHeaderAt = m_page + m_pos;
    put(b);
    m_inData = false;
}

void IntervalRingWriter::records(const QList<QByteArray> &records)
{
    for (const QByteArray &r : records) {
        // A section opens with EE EE, so the record must fit together with those two bytes. At
        // position 253 a 4-byte record does not fit, and a new page and section begin.
        if (!m_inData || !fits(int(r.size()))) {
            if (!fits(2 + int(r.size())))
                newPage();
            put(QByteArray("\xEE\xEE", 2));
            m_inData = true;
        }
        put(r);
    }
}

void IntervalRingWriter::trailer(const IntervalTrailerSpec &spec)
{
    const QByteArray b = EncodeIntervalTrailer(spec);
    // The trailer is not split: it takes 11 + 20 bytes per channel, 91 for four, and moves to a
    // new page if that does not fit.
    if (!fits(int(b.size())))
        newPage();
    put(b);
    m_inData = false;
}

QByteArray EncodeAlarmBlock(const LogHeaderSpec &header, const QList<AlarmSampleSpec> &samples)
{
    QByteArray b = EncodeLogHeader(header);
    b = b.left(384);
    b.append(384 - b.size(), '\xFF');
    for (int k = 0; k < 720; ++k) {
        // Samples past the 720th are dropped and missing ones get the defaults, so 384 + 720 * 16
        // = 11904 bytes are filled before the 0xFF padding.
        const AlarmSampleSpec s = k < samples.size() ? samples.at(k) : AlarmSampleSpec{};
        b += char(0);
        b += char(s.presence);
        for (quint16 w : s.readings)
            b += WordBytes(w);
        b += char(s.signs);
        b += char(0);
    }
    b.append(DumpLayout::AlarmBlockSize - b.size(), '\xFF');
    return b;
}

void WriteAlarmBlock(MemoryImage &image, int index, const QByteArray &block)
{
    image.write(DumpLayout::AlarmAreaStart + index * DumpLayout::AlarmBlockSize, block);
}
