#pragma once
#include "logs/events/GasEventRecord.h"

// The alarm events of one block of the alarm-event area: the channel states the instrument logged at
// the block's date. Stored under the instrument's "Alarm Events" row (Types 5) in Alarm_Event.
class clsAlarmEvent : public GasEventRecord {
public:
    clsAlarmEvent();

    // The text lines "CD" (date; the time fields need only be numbers), "C1".."C4" (an event), "CB"
    // (serial number and count) and "CC" (channels 3 and 4).
    bool SetDataBD(const QString &vData, bool TestFlag) { return readDateLine(vData, TestFlag, true); }
    bool SetDataB0(const QString &vData, bool TestFlag) { return readEventLine(vData, TestFlag); }
    bool SetDataBB(const QString &vData, bool TestFlag) { return readSerialLine(vData, TestFlag); }
    bool SetDataBC(const QString &vData, bool TestFlag) { return readChannelsLine(vData, TestFlag); }

protected:
    void headerInsert(LogHeadInsert &insert) const override;
    void clearItems() override;
};
