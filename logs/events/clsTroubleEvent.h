#pragma once
#include "logs/events/GasEventRecord.h"

// The trouble (fault) event of one block of the trouble area: a channel, or the instrument body, and
// its trouble code at the block's date. Stored under the "Trouble Events" row (Types 6) in Trouble_Event.
class clsTroubleEvent : public GasEventRecord {
public:
    clsTroubleEvent();

    // The text lines "DD" (date; the time a time of day), "D1".."D5" (an event), "DB" (serial number
    // and count) and "DC" (channels 3 and 4).
    bool SetDataDD(const QString &vData, bool TestFlag) { return readDateLine(vData, TestFlag, false); }
    bool SetDataD0(const QString &vData, bool TestFlag) { return readEventLine(vData, TestFlag); }
    bool SetDataDB(const QString &vData, bool TestFlag) { return readSerialLine(vData, TestFlag); }
    bool SetDataDC(const QString &vData, bool TestFlag) { return readChannelsLine(vData, TestFlag); }

    // The event's date; the zero date for an index out of reach.
    VbDate DateTimes(int i) const { return reachable(i) ? m_items[size_t(i)].Dates : VbDate(); }
    void setDateTimes(int i, const VbDate &v) { setDates(i, v); }
    // Stores the count, at most 1024.
    void setDataCount(qint16 n) { m_count = qMin<qint32>(n, kReachable); }

protected:
    void headerInsert(LogHeadInsert &insert) const override;
    void clearItems() override;
};
