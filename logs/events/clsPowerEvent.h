#pragma once
#include <QByteArray>
#include <vector>

#include "logs/events/InstrumentEventRecord.h"

// The power on/off events of one instrument: each block of the power area holds one event (a counter,
// a date and on or off). Stored under the instrument's "Power Events" row (Types 7) in Power_Event.
class clsPowerEvent : public InstrumentEventRecord {
public:
    static constexpr int kSlots = 1025;
    static constexpr int kReachable = 1024;

    clsPowerEvent();

    void ClearDatas() override;
    qint32 DataCount() const override { return m_count; }
    // Stores the count, at most 1024.
    void setDataCount(qint16 n) { m_count = qMin<qint32>(n, kReachable); }

    // Appends the event of one 256-byte block; false when the record is full or the block is short.
    bool SetData(const QByteArray &vData);
    // Appends the event of one "FD" text line; a bad date or time sets Error, gives the event the
    // zero date and writes a line to the serial log. With TestFlag set nothing is read.
    bool SetDataF0(const QString &vData, bool TestFlag);

    qint32 LogCnt(int i) const { return reachable(i) ? m_items[size_t(i)].LogCnt : 0; }
    void setLogCnt(int i, qint32 v) { if (reachable(i)) m_items[size_t(i)].LogCnt = v; }
    bool Flags(int i) const { return reachable(i) && m_items[size_t(i)].Flags; }
    void setFlags(int i, bool v) { if (reachable(i)) m_items[size_t(i)].Flags = v; }
    // The event's date; the zero date for an index out of reach.
    VbDate Dates(int i) const { return reachable(i) ? m_items[size_t(i)].Dates : VbDate(); }
    void setDates(int i, const VbDate &v) { if (reachable(i)) m_items[size_t(i)].Dates = v; }

protected:
    bool eventRows(QList<QVariantList> &rows, QString *error) const override;

private:
    static bool reachable(int i) { return i >= 0 && i < kReachable; }
    struct Item {
        qint32 LogCnt = 0;
        VbDate Dates;
        bool Flags = false;
    };
    std::vector<Item> m_items = std::vector<Item>(kSlots);
    qint32 m_count = 0;
};
