#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

#include "core/VbDate.h"
#include "imagebuilder/LogHeaderBytes.h"
#include "imagebuilder/MemoryImage.h"

// --- interval ring (0x3E000 to 0x4FFFF, pages of 256 bytes) ---

// A value record: a run of equal readings of one channel. negative (channel 5 only) writes 0x95.
QByteArray IntervalValue(int channel, quint16 count, quint8 run, bool negative = false);
// An event record: seconds after the channel's last sample, channel (15: every gas channel), status
// number; a station change (status 60) carries the new station ID.
QByteArray IntervalEvent(int channel, quint16 offset, quint8 status, const QByteArray &station = {});

// One channel block of the trailer.
struct TrailerChannelSpec {
    int channel = 0;
    quint8 codeBase = 0x20;  // 0x20 or 0x60
    quint16 avr = 0xDDDD, max = 0xDDDD, min = 0xDDDD;
    std::optional<VbDate> maxDate, minDate;  // none: DD DD
    quint8 signs = 0;  // bit 0 negative maximum, bit 1 negative minimum
};
struct IntervalTrailerSpec {
    QList<TrailerChannelSpec> channels;
    std::optional<VbDate> end;  // none: DD DD
};
QByteArray EncodeIntervalTrailer(const IntervalTrailerSpec &spec);

// Lays sections onto the ring's pages as the instrument does: a log's header, its data sections (a
// new one on every page the data continues on) and its trailer; the rest of a page stays 0xFF. The
// page after 0x4FF00 is 0x3E000.
class IntervalRingWriter {
public:
    IntervalRingWriter(MemoryImage &image, qint32 firstPage);
    // Starts on a fresh page unless samePage and the header fits where the page's last section ended.
    void header(const LogHeaderSpec &spec, bool samePage = false);
    void records(const QList<QByteArray> &records);
    void trailer(const IntervalTrailerSpec &spec);
    // The page being written, and the pages used so far.
    qint32 page() const { return m_page; }
    int pagesUsed() const { return m_pagesUsed; }
    int position() const { return m_pos; }
    // The offset where the last header went.
    qint32 lastHeaderAt() const { return m_lastHeaderAt; }

private:
    void put(const QByteArray &bytes);
    void newPage();
    bool fits(int size) const { return m_pos + size <= 256; }

    MemoryImage &m_image;
    qint32 m_page;
    int m_pos = 0;
    int m_pagesUsed = 1;
    bool m_inData = false;
    qint32 m_lastHeaderAt = -1;
};

// --- alarm trends (ten blocks of 0x3000 bytes from 0x10000) ---

// One 16-byte sample: presence bits (channel n: bit n; the temperature is present while bit 5 is
// clear), six readings, sign bits.
struct AlarmSampleSpec {
    quint8 presence = 0x0F;
    std::array<quint16, 6> readings{};
    quint8 signs = 0;
};
// A block: the header (its log number names the block), then the 720 samples from offset 384.
QByteArray EncodeAlarmBlock(const LogHeaderSpec &header, const QList<AlarmSampleSpec> &samples);
void WriteAlarmBlock(MemoryImage &image, int index, const QByteArray &block);
