#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

#include "logs/trend/TrendLogRecord.h"

class TrendFile;

// One interval trend log (Log_head Types 1) or bar-hole measurement (Types 9, an interval trend whose
// header says Sampling 1). The parse writes the readings straight into the log's parsed trend file
// and keeps only the events; a reload holds the readings and the events. The value and event
// lists grow as needed, so a log of any length fits.
class clsInterval : public TrendLogRecord {
public:
    static constexpr qint32 IntervalTypes = 1;
    static constexpr qint32 BarHoleTypes = 9;
    static constexpr qint32 CondenseAbove = 54000;  // longer logs are always shown condensed

    clsInterval();

    void ClearDatas() override;

    // --- values: 0 to DataCount - 1 ---
    qint32 DataCount() const override { return m_dataCount; }
    // Stores n only when 0 <= n < 54000.
    void setDataCount(qint32 n);
    qint32 ValueCount() const { return m_valueCount; }
    void setValueCount(qint32 n) { m_valueCount = n; }
    // Outside 0 to DataCount - 1 the gets give the date 0 / Empty / 0 and the sets do nothing; a
    // channel outside 0 to 6 throws std::out_of_range.
    VbDate DateTimes(qint32 i) const;
    void setDateTimes(qint32 i, const VbDate &date);
    VbDate StartTime(qint32 i) const;
    void setStartTime(qint32 i, const VbDate &date);
    LogValue GasValue(int GasNo, qint32 i) const;
    // The same reading as a plain number (0 where GasValue is Empty), for the long walks of the
    // tables and the graph.
    float Reading(int GasNo, qint32 i) const;
    bool setGasValue(int GasNo, qint32 i, const LogValue &value);
    qint16 LoFlag(qint32 i) const;

    // --- events: 0 to EventCount - 1 ---
    qint32 EventCount() const { return m_eventCount; }
    void setEventCount(qint32 n);
    VbDate EventDateTimes(qint32 k) const;
    // Whether the event's time was stored: one that was not reads as day 0 and is shown empty.
    bool EventTimeStored(qint32 k) const;
    void setEventDateTimes(qint32 k, const VbDate &date);
    // Null for an event code the database does not hold.
    LogValue GasEvent(int GasNo, qint32 k) const;
    bool setGasEvent(int GasNo, qint32 k, const LogValue &value);
    LogValue ComEvent(qint32 k) const;
    void setComEvent(qint32 k, const LogValue &value);
    VbDate EventBaseDate(qint32 k) const;

    VbDate BaseDate() const { return m_baseDate; }
    void setBaseDate(const VbDate &date) { m_baseDate = date; }

    // The time-ordered walk over values and events: set 0 to start; each get gives n > 0 for value
    // n - 1, -n for event n - 1 (a value first at the same second), 0 at the end.
    void setGetOrder(qint32 n) { m_orderValue = m_orderEvent = n; }
    qint32 getOrder();
    // Index of the earliest value (event) strictly after Dates from StrDim on, the highest index among
    // equal times; -1 when there is none.
    qint32 SerchDatas(const VbDate &Dates, qint32 StrDim) const;
    qint32 SerchEvent(const VbDate &Dates, qint32 StrDim) const;
    // The entry that follows a moment, coded as getOrder (the event first at the same second).
    qint32 SerchValue(const VbDate &Dates) const;

    // Merges one reading into the value at that time (a new value when the time is new).
    qint32 AddValue(int GasNo, const VbDate &Dates, float Values);
    // Merges one channel event into an event at that time whose channel is still free.
    qint32 AddEvents(int GasNo, const VbDate &Dates, qint32 EventNo, const VbDate &BaseDate, const QString &CommonDat);
    // Whether a new event code takes the place of the current one.
    static bool priorityEvent(qint32 newEvent, float curEvent);

    // --- parse ---
    bool SetHeader(const QByteArray &vData, int &st) override;
    // One 4-byte record at st: a run of readings into the trend file, or an event (a station change
    // carries 16 more bytes). A record that cannot be taken is stepped over (false). Throws
    // DumpRangeError when the record's kind byte lies outside vData.
    bool SetData(const QByteArray &vData, int &st, TrendFile &Tfno);
    // The trailer at st (its marker): channel statistics and the end time; st ends after the end block.
    bool SetTrailer(const QByteArray &vData, int &st);
    // A bar-hole trailer carried at least one reading.
    bool HasReading() const { return m_hasReading; }

    // Stores the log once (Log_head row Types 1 or 9, its Interval_Event rows) in one transaction. A
    // bar-hole record without a reading is passed over.
    bool Update(QString *error = nullptr) override;
    bool ReLoad(QString *error = nullptr) override;

private:
    struct Value {
        qint32 number = 0;
        VbDate time;
        std::array<float, kChannelRecords> gas{};
        VbDate startTime;
        qint16 loFlag = 0;
    };
    struct Event {
        qint32 number = 0;
        VbDate time;
        std::array<float, kChannelRecords> gas{};
        VbDate baseDate;
        QString text;
        bool timeStored = true;
        quint8 gasUnstored = 0;  // bit c: channel c's code was Null
    };
    bool valueIndex(qint32 i) const { return i >= 0 && i < m_dataCount; }
    bool eventIndex(qint32 k) const { return k >= 0 && k < m_eventCount; }
    static void checkChannel(int GasNo);
    void ensureValues(qint32 n);
    void ensureEvents(qint32 n);
    float reading(quint8 high, quint8 low, int channel, bool overRange) const;
    void readTrailerBlock(const QByteArray &vData, int st, int channel);
    bool storeEvents(class QSqlDatabase db, qint32 relNo, QString *error) const;
    // The stored events against the parsed ones; a stored event whose channel had none then may have
    // taken one since (an event of another channel at the same second).
    bool compareStoredDetails(QSqlDatabase db, qint32 seqNo, StoredDetails &details, QString *error) const override;
    bool loadValues(qint64 logRecords, QString *error);
    // loaded: the events read.
    bool loadEvents(class QSqlDatabase db, qint32 &loaded, QString *error);
    QStringList rawDataLines() const;

    std::vector<Value> m_values;
    std::vector<Event> m_events;
    qint32 m_dataCount = 0;
    qint32 m_valueCount = 0;
    qint32 m_eventCount = 0;
    VbDate m_baseDate;
    qint32 m_orderValue = 0;
    qint32 m_orderEvent = 0;
    bool m_hasReading = false;
};
