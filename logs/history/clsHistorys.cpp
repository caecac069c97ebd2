/*
 * Turns the marked 256-byte blocks of two image areas, or single lines of an older text form, into
 * keyed history records. The walk parses a block's header before its entries and carries the last
 * record, date and kind on to the next block, so that a history spread over several blocks gathers
 * in one record.
 */
#include "logs/history/clsHistorys.h"

#include <QDate>
#include <QTime>

#include "core/GasFormat.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "link/LinkFrames.h"
#include "link/modBinaryDump.h"

namespace {
constexpr int kBlockSize = 256;

clsHistory *recordFor(LogCollection<clsHistory> &records, const QString &key)
{
    clsHistory *r = records.Item(key);
    return r ? r : records.Add(key, 0);
}
}  // namespace

bool clsHistorys::ReadImage(const QByteArray &image)
{
    m_walk.lastDate = VbDate::emptyDate();
    clsHistory *current = nullptr;
    clsHistory *previous = nullptr;
    bool ok = true;
    for (const qint32 area : {CalibrationArea, BumpArea}) {
        for (qint32 offset = area; offset < area + AreaSize; offset += kBlockSize) {
            const QByteArray block = image.mid(offset, kBlockSize);
            // Past the image's end mid gives a short or empty block, so the size is tested before
            // the marker bytes are read.
            if (block.size() < 2 || quint8(block[0]) != 0xEE || quint8(block[1]) != 0xEE)
                continue;
            QString refusal;
            if (!walkBlock(block, offset, current, previous, refusal)) {
                ok = false;
                addFailLine(refusal);
            }
        }
    }
    return ok;
}

// One history block; false, with the reason, when its header is refused (no entry is taken, and the
// download must not clear the instrument of it) or an entry runs past the block (its entries so far
// stay).
bool clsHistorys::walkBlock(const QByteArray &block, qint32 offset, clsHistory *&current, clsHistory *&previous,
                            QString &refusal)
{
    clsHistory *record = recordFor(*this, QString::number(offset) + QStringLiteral(" L"));
    previous = current;
    current = record;
    int st = 0;
    if (!current->SetHeader(block, st)) {
        // The refused record must not serve as the next block's previous one, so the walk steps
        // back to the record before it.
        current = previous;
        refusal = GetResText(30417, {offset});
        return false;
    }
    st += 2;
    try {
        const qint16 kind = DumpByte(block, st) >= 0x70 ? 1 : 0;
        // With the date and kind of the walk so far, the entries join the earlier record and this
        // block's own record keeps just its header. A first entry byte of 0x6F gives kind 0, 0x70
        // gives kind 1.
        if (previous && current->header().Dates == m_walk.lastDate && m_walk.lastKind == kind)
            current = previous;
        while (st < kBlockSize && DumpByte(block, st) != 0xFF)
            current->SetData(block, st, m_walk);
    } catch (const std::out_of_range &) {
        refusal = GetResText(30418, {offset});
        return false;
    }
    return true;
}

bool clsHistorys::SetDatas(int GasNo, const QString &vData, bool TestFlag)
{
    if (vData.size() < 21)
        return false;
    clsHistory *record = Count() == 0 ? Add(QStringLiteral("01 L"), 0) : Item(QStringLiteral("01 L"));
    if (!record)
        return false;
    // Positions count from 1: in a line starting 01240315083000, number(3, 2) reads 24, and the
    // date becomes 15 March 2024, 08:30:00.
    const auto number = [&](int from, int length) {
        bool ok = false;
        const int v = vData.mid(from - 1, length).toInt(&ok);
        return ok ? v : -1;
    };
    bool proper = true;
    VbDate date;
    const QDate day(2000 + number(3, 2), number(5, 2), number(7, 2));
    // An unreadable year comes back as -1 and would make 1999, a valid year, so it is tested apart
    // from the day.
    if (number(3, 2) >= 0 && day.isValid()) {
        date = VbDate::fromParts(day.year(), day.month(), day.day());
        const QTime time(number(9, 2), number(11, 2), number(13, 2));
        if (number(9, 2) >= 0 && number(11, 2) >= 0 && number(13, 2) >= 0 && time.isValid())
            date = date.addSeconds(time.msecsSinceStartOfDay() / 1000);
        else
            proper = false;
    } else {
        proper = false;
    }
    if (!proper)
        record->setError(true);
    const float before = ParseInstrumentValue(vData.mid(14, 5));
    const float after = ParseInstrumentValue(vData.mid(19, 5));
    const QString gasName = vData.mid(24, 10).trimmed();
    // A bad time still stores the entry, under the day alone; a bad day leaves the date unset and
    // stores nothing.
    if (!TestFlag && date != VbDate())
        record->AddHistory(GasNo, date, before, after, gasName);
    if (!TestFlag && !proper)
        record->SetSerialLog(QStringLiteral("<<< improper date in clsHistory.SetDatas() >>> ") + PrintableText(vData));
    return true;
}
