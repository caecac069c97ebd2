#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

#include "logs/LogRecord.h"

struct LogHeadLoad;
struct LogHeadInsert;

// One detail table of an event kind: its columns after SeqNo and RelNo, and those of them that tell
// whether an event is stored already (with RelNo).
struct EventTable {
    QString table;
    QStringList columns;
    QList<int> keyColumns;  // indexes into columns
};

// What an event kind stores: the Log_head row it gathers under and the detail table.
struct EventLogKind {
    qint32 types;
    QString names;
    int text;  // the resource text that names the kind to the user
    EventTable events;
};

// The event logs (alarm, trouble, power, setting changes): not one log per download but the whole
// history of one instrument identity (user ID, station ID, serial number, model) per kind under one
// Log_head row, whose Dates every save moves to the time of the save; events already stored under
// the row are left out. One save is one transaction.
class EventRecord : public LogRecord {
public:
    // Stores the events not stored yet; a record without events stores nothing, not even the row.
    bool Update(QString *error = nullptr) override;

    // The identity's stored row of this kind: its SeqNo, or -1 when there is none.
    bool FindLogHead(qint32 &seqNo, QString *error = nullptr) const;

    // What the event records share of the family: channels 0 to 4, neither Third nor UpperLimit.
    static LogRecordTraits eventTraits();

protected:
    EventRecord(const LogRecordTraits &traits, const EventLogKind &kind);

    struct Identity {
        QString UserID;
        QString StationID;
        QString SerialNo;
    };
    // The identity the events are stored under: the log header's or the instrument's.
    virtual bool identity(Identity &id, QString *error) const;
    // How the kind's header row is written.
    virtual void headerInsert(LogHeadInsert &insert) const = 0;
    // The detail rows, one per held event, values in the order of the kind's columns.
    virtual bool eventRows(QList<QVariantList> &rows, QString *error) const = 0;
    // Reads the header row SeqNo back with the kind's columns; found false when there is none.
    bool reloadHeader(const LogHeadLoad &load, bool &found, QString *error);

    const EventLogKind &kind() const { return m_kind; }

private:
    bool findRow(class QSqlDatabase db, const Identity &id, qint32 &seqNo, QString *error) const;
    EventLogKind m_kind;
};
