#pragma once
#include "core/IdText.h"
#include "logs/LogRecord.h"
#include "logs/events/LineEventCollection.h"

// The alarm and trouble collections: each block that begins with EE EE holds a log header and then
// events of two bytes up to a byte 0xFF. A block whose header is refused is skipped whole, and said.
template <class Record>
class GasEventCollection : public LineEventCollection<Record> {
public:
    bool ReadBinaryImage(const QByteArray &image) override
    {
        return this->walkArea(image, m_area, &EventCollection<Record>::markedBlock,
                       [this](Record &record, const QByteArray &block) { return readBlock(record, block); });
    }

protected:
    // The text lines: codes letter + "D" (date), letter + "1" to lastEventDigit (an event, lines of
    // eventLineLength or more), letter + "C" (channels), "B" (serial number), "A" (user and station IDs).
    // The record's operations that take the lines, named after its codes.
    using LineReader = bool (Record::*)(const QString &, bool);
    struct LineCodes {
        QChar letter;
        QChar lastEventDigit;
        int eventLineLength;
        LineReader dateLine;
        LineReader eventLine;
        LineReader serialLine;
        LineReader channelsLine;
    };

    GasEventCollection(qint32 area, const QString &kindText, int eventsPerBlock, const LineCodes &codes)
        : m_area(area), m_kindText(kindText), m_eventsPerBlock(eventsPerBlock), m_codes(codes)
    {
    }

    bool readLine(Record &record, const QString &line, bool TestFlag) override
    {
        const QString code = line.mid(2, 2);
        if (code.size() < 2 || code.at(0) != m_codes.letter)
            return true;
        const QChar c = code.at(1);
        if (c.isDigit() && c <= m_codes.lastEventDigit)
            return line.size() >= m_codes.eventLineLength && (record.*m_codes.eventLine)(line, TestFlag);
        if (c == QLatin1Char('B'))
            return line.size() >= 16 && (record.*m_codes.serialLine)(line, TestFlag);
        if (line.size() < 24)
            return c != QLatin1Char('D') && c != QLatin1Char('C') && c != QLatin1Char('A');
        if (c == QLatin1Char('D')) {
            const bool r = (record.*m_codes.dateLine)(line, TestFlag);
            if (!TestFlag)
                this->announce(record, m_kindText);
            return r;
        }
        if (c == QLatin1Char('C'))
            return (record.*m_codes.channelsLine)(line, TestFlag);
        if (c == QLatin1Char('A') && !TestFlag) {
            record.setGasBaseInfo(BaseInfo::UserID, BlankIdText(line.mid(4, 10), 0));
            record.setGasBaseInfo(BaseInfo::StationID, BlankIdText(line.mid(14, 10), 1));
        }
        return true;
    }

private:
    bool readBlock(Record &record, const QByteArray &block)
    {
        int st = 0;
        if (!record.SetHeader(block, st))
            return false;
        // Two bytes between the header and the first event are not read.
        st += 2;
        // A block without an end marker ends at the block's end.
        for (int n = 0; n < m_eventsPerBlock && st < block.size() && quint8(block.at(st)) != 0xFF; ++n)
            if (!record.SetData(block, st))
                break;
        this->announce(record, m_kindText);
        return true;
    }

    qint32 m_area;
    QString m_kindText;
    int m_eventsPerBlock;
    LineCodes m_codes;
};
