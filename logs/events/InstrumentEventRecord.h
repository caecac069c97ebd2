#pragma once
#include "logs/events/EventRecord.h"

// The power and setting-change records: their memory-image blocks carry no log header, so the
// identity they are stored under is the connected instrument's, given through Instrument.
class InstrumentEventRecord : public EventRecord {
public:
    // Reads the log's header row back (the events stay as they are).
    bool ReLoad(QString *error = nullptr) override;

    // These blocks have no log header.
    bool SetHeader(const QByteArray &, int &) override { return false; }

protected:
    InstrumentEventRecord(const EventLogKind &kind);
    bool identity(Identity &id, QString *error) const override;
    void headerInsert(LogHeadInsert &insert) const override;
};
