#pragma once
#include "logs/events/GasEventRecord.h"

// The alarm events of one block of the alarm-event area: the channel states the instrument logged at
// the block's date. Stored under the instrument's "Alarm Events" row (Types 5) in Alarm_Event.
class clsAlarmEvent : public GasEventRecord {
public:
    clsAlarmEvent();

protected:
    void headerInsert(LogHeadInsert &insert) const override;
    void clearItems() override;
};
