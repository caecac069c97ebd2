/*
 * Supplies what sets trouble events apart from other gas event records: Types 6, the Trouble_Event
 * table, the head row's options and what a cleared slot holds.
 */
#include "logs/events/clsTroubleEvent.h"

#include "logs/LogHeadRow.h"

namespace {
LogRecordTraits troubleEventTraits()
{
    LogRecordTraits t = EventRecord::eventTraits();
    t.lastSettableListIndex = ListInfo::LoFlag;
    t.clearsErrorAndDuplicate = false;
    return t;
}
}  // namespace

clsTroubleEvent::clsTroubleEvent()
    : GasEventRecord(troubleEventTraits(), 6, QStringLiteral("Trouble Events"), 5628, QStringLiteral("Trouble_Event"),
                     QStringLiteral("te"))
{
    ClearDatas();
}

void clsTroubleEvent::headerInsert(LogHeadInsert &insert) const
{
    insert.channels = 5;
    insert.lowRange = false;
    insert.upperLimit = false;
    insert.withLogNo = false;
}

void clsTroubleEvent::clearItems()
{
    // The clock is read once, so the cleared slots share one date; the channel number is not reset
    // here.
    const VbDate now = VbDate::now();
    for (int i = 0; i < kReachable; ++i) {
        m_items[size_t(i)].Dates = now;
        m_items[size_t(i)].Events = 0;
    }
}
