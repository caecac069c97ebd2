#pragma once
#include <QByteArray>
#include <QStringList>
#include <functional>

#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "link/modBinaryDump.h"
#include "logs/events/EventArea.h"
#include "logs/LogCollection.h"

// What the event collections share: the walk over their area of the memory image, one record per
// block in use keyed by the block's offset, and, in debug mode, the announcement of each instrument
// met for the first time in this download.
template <class Record>
class EventCollection : public LogCollection<Record> {
public:
    static constexpr int kKnownInstruments = 100;

    void Clear()
    {
        m_known.clear();
        LogCollection<Record>::Clear();
    }

    bool ReadImage(const QByteArray &image) override { return ReadBinaryImage(image); }
    // Parses the kind's area of a memory image already in memory; false when a block was refused.
    virtual bool ReadBinaryImage(const QByteArray &image) = 0;

protected:
    // Hands every block in use to parse with its record, created under the block's key when new. A
    // block that parse refuses leaves no new record behind and a line in FailLine that names it: the
    // walk goes on, and ends false.
    bool walkArea(const QByteArray &image, qint32 area, const std::function<bool(const QByteArray &)> &inUse,
                  const std::function<bool(Record &, const QByteArray &)> &parse)
    {
        bool all = true;
        for (qint32 offset = area; offset < area + EventArea::Size; offset += EventArea::BlockSize) {
            const QByteArray block = image.mid(offset, EventArea::BlockSize);
            if (block.size() < EventArea::BlockSize || !inUse(block))
                continue;
            const QString key = QString::number(offset) + QStringLiteral(" L");
            Record *record = this->Item(key);
            const bool added = !record;
            if (added)
                record = this->Add(key, 0);
            bool taken = false;
            try {
                taken = parse(*record, block);
            } catch (const DumpRangeError &) {
                taken = false;
            }
            if (!taken && added)
                this->Remove(key);
            if (!taken) {
                this->addFailLine(GetResText(30402, {GetResText(EventArea::KindText(area)), offset}));
                all = false;
            }
        }
        return all;
    }

    // In debug mode, names an instrument not met before in this collection.
    void announce(const Record &record, const QString &kindText)
    {
        const auto field = [&record](int index, int width) {
            return record.GasBaseInfo(index).toString().leftJustified(width, QLatin1Char(' '), true);
        };
        const QString id = field(8, 12) + field(7, 10) + field(6, 10);
        if (!gDebugMode)
            return;
        for (const QString &known : m_known)
            if (known.trimmed() == id.trimmed())
                return;
        this->setMessageString(GetResText(2001, {kindText}));
        if (m_known.size() < kKnownInstruments)
            m_known.append(id);
    }

    static bool markedBlock(const QByteArray &b) { return quint8(b.at(0)) == 0xEE && quint8(b.at(1)) == 0xEE; }
    static bool usedBlock(const QByteArray &b) { return !(quint8(b.at(0)) == 0xFF && quint8(b.at(1)) == 0xFF); }

private:
    QStringList m_known;
};
