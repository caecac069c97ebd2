/*
 * Supplies what sets alarm events apart from other gas event records: Types 5, the Alarm_Event
 * table, the head row's options and what a cleared slot holds.
 */
#include "logs/events/clsAlarmEvent.h"

#include "logs/LogHeadRow.h"

namespace {
LogRecordTraits alarmEventTraits()
{
    LogRecordTraits t = EventRecord::eventTraits();
    t.clearsErrorAndDuplicate = false;
    return t;
}
}  // namespace

clsAlarmEvent::clsAlarmEvent()
    : GasEventRecord(alarmEventTraits(), 5, QStringLiteral("Alarm Events"), 5627, QStringLiteral("Alarm_Event"),
                     QStringLiteral("ae"))
{
    ClearDatas();
}

void clsAlarmEvent::headerInsert(LogHeadInsert &insert) const
{
    insert.channels = 5;
    insert.lowRange = false;
    insert.upperLimit = false;
    insert.withThird = false;
}

// Resets the channel and the event code of the reachable slots; no other field of a slot is
// touched here.
void clsAlarmEvent::clearItems()
{
    for (int i = 0; i < kReachable; ++i) {
        m_items[size_t(i)].GasNo = 0;
        m_items[size_t(i)].Events = 0;
    }
}
