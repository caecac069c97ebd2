#include "logs/snapshot/SnapShotLog.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "core/Database.h"
#include "core/PowerWindow.h"
#include "core/ResourceStrings.h"
#include "core/SameModel.h"
#include "logs/LogHeadRow.h"
#include "logs/LogRowReader.h"
#include "logs/NullColumns.h"

namespace {
LogRecordTraits snapshotTraits()
{
    LogRecordTraits t;
    t.channels = 6;  // the sixth: the temperature channel
    t.clearedChannels = 5;  // which ClearDatas leaves as a new record has it
    t.hasLast = true;
    t.hasThird = false;
    t.hasUpperLimit = false;
    return t;
}
}  // namespace

SnapShotLog::SnapShotLog() : LogRecord(snapshotTraits()) {}

void SnapShotLog::ClearDatas()
{
    LogRecord::ClearDatas();
    setKey(QString());
    m_rows.clear(m_rowCount);
    m_rowCount = 0;
}

LogValue SnapShotLog::GasBaseInfo(int Types) const
{
    switch (Types) {
    case 4: return m_powerOn;
    case 5: return m_powerOff;
    case BaseInfo::Dcount: return LogValue::null();
    default: return LogRecord::GasBaseInfo(Types);
    }
}

bool SnapShotLog::setGasBaseInfo(int Types, const LogValue &value)
{
    switch (Types) {
    case 4: return value.toDateValue(m_powerOn);
    case 5: return value.toDateValue(m_powerOff);
    case BaseInfo::Dcount: return false;
    default: return LogRecord::setGasBaseInfo(Types, value);
    }
}

bool SnapShotLog::reloadPeriod(const LogHeadLoad &load, const PeriodQuery &query, QString *error)
{
    if (!QFileInfo(DatabasePath()).isFile())
        return true;
    QSqlDatabase db = Database::connection(DatabasePath(), error);
    if (!db.isOpen())
        return false;
    bool found = false;
    if (!LoadLogHead(db, *this, load, found, error))
        return false;
    const LogHeaderValues &h = header();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!DbSelect(q, QStringLiteral("Select Types From Log_Head Where SeqNo = ?"), {SeqNo()}, error))
        return false;
    const qint32 types = q.next() ? q.value(0).toInt() : 0;
    PowerPeriod period{m_powerOn, m_powerOff, m_powerOff};
    if (!GetPowerWindow(ModelName(), h.SerialNo, query.table, types, h.Dates, period, error))
        return false;
    m_powerOn = period.powerOn;
    m_powerOff = period.powerOff;
    // A row of the log without a date or serial number falls in no period: the log is refused,
    // naming the column, rather than shown without it.
    if (!LogRowsShowable(db, query.table, SeqNo(), types, error))
        return false;

    // The rows the instrument took in the period for logs of this log's kind and model, in time
    // order: those that deleting the log's row takes. The serial number compared exactly, as the
    // power window and the log tree compare it.
    const QString sql = QStringLiteral("Select s.*%1 From %2 s, Log_Head h Where s.SerialNo = ?"
                                       " And s.Dates >= ? And s.Dates <= ? And s.RelNo = h.SeqNo And h.Types = ? And ")
                            .arg(query.extraColumns, query.table)
                        + SameModel(QStringLiteral("h.Model")) + QStringLiteral(" Order By s.Dates, s.SeqNo");
    if (!DbSelect(q, sql, {h.SerialNo, DbDate(period.powerOn), DbDate(period.last), types, ModelName()}, error))
        return false;
    LogRowReader r(q, query.table, error, LogRowReader::Ruled);
    qint32 count = 0;
    for (; q.next(); ++count) {
        m_rowCount = count;
        if (!RowShowable(q.record(), query.table, types, error) || !readRow(r, m_rows.ref(count)))
            return false;
    }
    m_rowCount = count;
    return true;
}
