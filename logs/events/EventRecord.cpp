/*
 * Stores an instrument's events under a Log_Head row found by user, station, model, serial number
 * and kind. Update() gathers the identity and the event rows, finds or inserts the header row,
 * then adds the events not stored yet, all in one LogStore transaction, so a return before
 * commit() stores nothing. FindLogHead() makes the same lookup without a transaction, and
 * reloadHeader() reads the header back.
 */
#include "logs/events/EventRecord.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "logs/LogHeadRow.h"
#include "logs/LogStore.h"
#include "core/IdText.h"

namespace {
// The values must be bound in this order: user, station, model, serial number, kind. The first
// three match regardless of ASCII case.
const QString kIdentityCondition = QStringLiteral(
    " Where UserID = ? COLLATE NOCASE And StationID = ? COLLATE NOCASE And Model = ? COLLATE NOCASE"
    " And SerialNo = ? And Types = ?");

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

EventRecord::EventRecord(const LogRecordTraits &traits, const EventLogKind &kind) : LogRecord(traits), m_kind(kind) {}

LogRecordTraits EventRecord::eventTraits()
{
    LogRecordTraits t;
    t.channels = 5;
    t.hasThird = false;
    t.hasUpperLimit = false;
    return t;
}

bool EventRecord::identity(Identity &id, QString *) const
{
    id.UserID = header().UserID;
    id.StationID = header().StationID;
    // A blank serial number becomes 20 dashes, the text also stored in the header row, so a later
    // lookup finds that row again.
    id.SerialNo = BlankIdText(header().SerialNo, 2);
    return true;
}

bool EventRecord::findRow(QSqlDatabase db, const Identity &id, qint32 &seqNo, QString *error) const
{
    QSqlQuery *q = DbSelectPrepared(db, QStringLiteral("Select SeqNo From Log_Head") + kIdentityCondition
                                            + QStringLiteral(" Order By SeqNo"),
                                    {id.UserID, id.StationID, ModelName(), id.SerialNo, m_kind.types}, error);
    if (!q)
        return false;
    // -1 means no row matches, which still counts as success; only a failed query returns false.
    // Among several matches the lowest SeqNo is taken.
    seqNo = q->next() ? q->value(0).toInt() : -1;
    q->finish();
    return true;
}

bool EventRecord::FindLogHead(qint32 &seqNo, QString *error) const
{
    Identity id;
    QSqlDatabase db;
    return identity(id, error) && OpenLogDatabase(DatabasePath(), db, error) && findRow(db, id, seqNo, error);
}

bool EventRecord::Update(QString *error)
{
    // Without events the call succeeds before any database is opened, so a missing file is no
    // failure here.
    if (DataCount() < 1)
        return true;
    Identity id;
    QList<QVariantList> rows;
    if (!identity(id, error) || !eventRows(rows, error))
        return false;
    // A count read from a text line may promise events no line filled: nothing to store, no row.
    if (rows.isEmpty())
        return true;
    // The instrument is needed only for a new header row.
    LogStore store(*this, false);
    if (!store.ok())
        return fail(error, store.error());
    QSqlDatabase db = store.db();

    qint32 rel = -1;
    if (!findRow(db, id, rel, error)) {
        setError(true);
        return false;
    }
    const VbDate now = VbDate::now();
    if (rel >= 0) {
        // Matches by identity and not by rel, so every header row with this identity gets the new
        // date.
        if (!DbExecPrepared(db, QStringLiteral("Update Log_Head Set Dates = ?") + kIdentityCondition,
                    {DbDate(now), id.UserID, id.StationID, ModelName(), id.SerialNo, m_kind.types}, error))
            return false;
    } else {
        if (!Instrument())
            return fail(error, GetResText(30703, {GetResText(m_kind.text)}));
        // Works on a copy, so the record's own header keeps its values. insert.header points to
        // that copy, which must live until InsertLogHead() returns.
        LogHeaderValues h = header();
        h.Names = m_kind.names;
        h.Dates = now;
        h.FolderID = QStringLiteral("-----");
        h.UserID = id.UserID;
        h.StationID = id.StationID;
        h.SerialNo = id.SerialNo;
        LogHeadInsert insert;
        insert.types = m_kind.types;
        insert.romNum = Instrument()->RomNumber();
        insert.header = &h;
        headerInsert(insert);
        if (!NextSeqNo(db, QStringLiteral("Log_head"), rel, error))
            return false;
        // The new header's SeqNo is also the RelNo its events are stored with below.
        insert.seqNo = rel;
        if (!InsertLogHead(db, *this, insert, error))
            return false;
    }

    // For a table E with columns A, B, C and key columns 0 and 2 this builds "Select 1 From E
    // Where RelNo = ? And A = ? And C = ? Limit 1". The same indexes pick the key values from a
    // row, so eventRows() must give its values in the order of t.columns.
    const EventTable &t = m_kind.events;
    QString stored = QStringLiteral("Select 1 From %1 Where RelNo = ?").arg(t.table);
    for (int k : t.keyColumns)
        stored += QStringLiteral(" And %1 = ?").arg(t.columns.at(k));
    stored += QStringLiteral(" Limit 1");
    const QString insert = QStringLiteral("Insert Into %1(SeqNo,RelNo,%2) Values (?,?%3)")
                               .arg(t.table, t.columns.join(u','), QStringLiteral(",?").repeated(t.columns.size()));
    // each row takes its key as it is stored: rows stored already take none
    for (const QVariantList &row : rows) {
        QVariantList key{rel};
        for (int k : t.keyColumns)
            key << row.at(k);
        QSqlQuery *q = DbSelectPrepared(db, stored, key, error);
        if (!q)
            return false;
        // Rows inserted earlier in this loop are seen too, so an event that occurs twice in rows
        // is stored once.
        const bool already = q->next();
        q->finish();
        if (already)
            continue;
        qint32 next = 0;
        if (!NextSeqNo(db, t.table, next, error) || !DbExecPrepared(db, insert, QVariantList{next, rel} + row, error))
            return false;
    }
    return store.commit(error);
}

bool EventRecord::reloadHeader(const LogHeadLoad &load, bool &found, QString *error)
{
    found = false;
    // A missing database file is no failure: nothing is stored there.
    if (!QFileInfo(DatabasePath()).isFile())
        return true;
    QSqlDatabase db;
    return OpenLogDatabase(DatabasePath(), db, error) && LoadLogHead(db, *this, load, found, error);
}
