#pragma once
#include <QString>
#include <QtGlobal>

#include "logs/LogRecord.h"
#include "logs/snapshot/SnapRows.h"

class LogRowReader;
class QSqlDatabase;
struct LogHeadLoad;

// What snapshot and leak-check records share: the power-on period around the log (GasBaseInfo 4 and
// 5), the rows of the snapshots taken in it, and the reload of the head row, the period and its rows.
// The kinds add their row columns and accessors.
class SnapShotLog : public LogRecord {
public:
    SnapShotLog();

    void ClearDatas() override;
    LogValue GasBaseInfo(int Types) const override;
    bool setGasBaseInfo(int Types, const LogValue &value) override;

    VbDate BaseDate() const { return m_baseDate; }
    void setBaseDate(const VbDate &date) { m_baseDate = date; }
    VbDate PowerOn() const { return m_powerOn; }
    VbDate PowerOff() const { return m_powerOff; }

    // Rows 0 to RowCount() - 1 hold data.
    qint32 RowCount() const { return m_rowCount; }
    const SnapRows &rows() const { return m_rows; }
    SnapRows &rows() { return m_rows; }

protected:
    void setRowCount(qint32 count) { m_rowCount = count; }

    struct PeriodQuery {
        QString table;         // the row table: SnapShot or Leak
        QString extraColumns;  // columns of the head row beside the row's own
    };
    // Loads the head row (load), finds the power-on period around its date and gathers the rows of
    // that instrument in it whose logs are of the log's own kind and model, in time order. A missing
    // database file changes nothing.
    bool reloadPeriod(const LogHeadLoad &load, const PeriodQuery &query, QString *error);
    virtual bool readRow(LogRowReader &r, SnapRow &row) = 0;

private:
    VbDate m_baseDate;
    VbDate m_powerOn;
    VbDate m_powerOff;
    SnapRows m_rows;
    qint32 m_rowCount = 0;
};
