#pragma once
#include "logs/events/GasEventRecord.h"

// The trouble (fault) event of one block of the trouble area: a channel, or the instrument body, and
// its trouble code at the block's date. Stored under the "Trouble Events" row (Types 6) in Trouble_Event.
class clsTroubleEvent : public GasEventRecord {
public:
    clsTroubleEvent();

    // The event's date; the zero date for an index out of reach.
    VbDate DateTimes(int i) const { return reachable(i) ? m_items[size_t(i)].Dates : VbDate(); }
    void setDateTimes(int i, const VbDate &v) { setDates(i, v); }
    // Stores the count, at most 1024.
    void setDataCount(qint16 n) { m_count = qMin<qint32>(n, kReachable); }

protected:
    void headerInsert(LogHeadInsert &insert) const override;
    void clearItems() override;
};
