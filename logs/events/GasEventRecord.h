#pragma once
#include <QByteArray>
#include <vector>

#include "logs/events/EventRecord.h"

// The alarm and trouble event records: a log header per memory-image block (the instrument's IDs
// and channels) followed by events, each a channel (15 for the instrument body) and a state code,
// all at the block header's date.
class GasEventRecord : public EventRecord {
public:
    static constexpr int kSlots = 1025;      // events a record holds
    static constexpr int kReachable = 1024;  // events the indexed members reach

    void ClearDatas() override;
    qint32 DataCount() const override { return m_count; }

    // Reads the block's log header at st; st is then just after the AH1 byte.
    bool SetHeader(const QByteArray &vData, int &st) override;
    // Appends the event of two bytes at st (channel byte 0x70 + channel, status number) and moves st
    // past it; false when the record is full or the bytes lie outside vData.
    bool SetData(const QByteArray &vData, int &st);

    qint16 GasNo(int i) const { return reachable(i) ? m_items[size_t(i)].GasNo : qint16(0); }
    void setGasNo(int i, qint16 v) { if (reachable(i)) m_items[size_t(i)].GasNo = v; }
    qint16 Events(int i) const { return reachable(i) ? m_items[size_t(i)].Events : qint16(0); }
    void setEvents(int i, qint16 v) { if (reachable(i)) m_items[size_t(i)].Events = v; }
    // The event's date; the current time for an index out of reach.
    VbDate Dates(int i) const { return reachable(i) ? m_items[size_t(i)].Dates : VbDate::now(); }
    void setDates(int i, const VbDate &v) { if (reachable(i)) m_items[size_t(i)].Dates = v; }

    bool ReLoad(QString *error = nullptr) override;

protected:
    // The text-line form of the log, one fixed-column line per call (characters counted from 1); with
    // TestFlag set a line is only checked. The record code is in characters 3 and 4. Each kind names
    // these after its own record codes.
    // Date and time (yy mm dd hh nn ss from character 5); a bad date or time sets Error. Always true.
    // The time is a time of day, or (numbersOnly) any three numbers of hours, minutes and seconds.
    bool readDateLine(const QString &vData, bool TestFlag, bool numbersOnly);
    // One event: the channel digit (character 4, 1 for channel 0) and the status number (5-6) as the
    // record's only event; false for digit 0 or no digit.
    bool readEventLine(const QString &vData, bool TestFlag);
    // Serial number (5-16) and event count (18-21); false when the count is no number.
    bool readSerialLine(const QString &vData, bool TestFlag);
    // Name, full scale and resolution of channels 3 and 4; false for a line shorter than 69 characters
    // or a fitted channel whose numbers do not read.
    bool readChannelsLine(const QString &vData, bool TestFlag);

    // Alarm and trouble events go to tables of the same columns. text: the resource text naming the kind.
    GasEventRecord(const LogRecordTraits &traits, qint32 types, const QString &names, int text, const QString &table,
                   const QString &textNamePrefix);
    bool eventRows(QList<QVariantList> &rows, QString *error) const override;
    static bool reachable(int i) { return i >= 0 && i < kReachable; }
    // What ClearDatas does to the event slots differs between the kinds.
    virtual void clearItems() = 0;

    struct Item {
        qint16 GasNo = 0;
        VbDate Dates;
        qint16 Events = 0;
    };
    std::vector<Item> m_items = std::vector<Item>(kSlots);
    qint32 m_count = 0;
    // Items actually filled: a count read from a text line claims more than the line form carries.
    qint32 m_filled = 0;

private:
    QString m_textNamePrefix;
};
