#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>

#include "logs/LogRecord.h"

class QSqlDatabase;

// What the interval and alarm trend records share: the per-channel sample counters of the parse,
// whether the log's header was accepted, the log's trend value file and the save of its Log_head row.
class TrendLogRecord : public LogRecord {
public:
    void ClearDatas() override;

    // <data folder>/yy/mm/<Names>.Dat of this log.
    QString TrendFilePath() const;
    // Whether SetHeader accepted the log's header since the last ClearDatas.
    bool HeaderAccepted() const { return m_headerAccepted; }

protected:
    explicit TrendLogRecord(const LogRecordTraits &traits);

    // Samples the parse has placed for a channel (0 to 6).
    qint32 &sampleCount(int channel) { return m_sampleCounts[size_t(channel)]; }
    void setHeaderAccepted(bool accepted) { m_headerAccepted = accepted; }

    // Writes the kind's rows under the log's new SeqNo, inside the save's transaction.
    using DetailRows = std::function<bool(QSqlDatabase db, qint32 seqNo, QString *error)>;
    // The save of both trend kinds, in one transaction: nothing when the log is stored already; a
    // failed lookup or a missing trend file sets Error and stores nothing; Dcount is the trend file's
    // records plus extraCount; then the Log_head row and the kind's rows.
    bool saveTrendLog(qint32 types, bool withLast, qint32 extraCount, const DetailRows &details, QString *error);
    // Writes the raw-data text file (<program folder>/<Names>.csv) from the given lines, in the
    // interface language's ANSI code page.
    bool writeRawData(const QStringList &lines, QString *error) const;
    // A value line of that file: the time in the general date form, then the six values in the
    // general number form of the user's locale, separated by "," (a decimal comma is quoted).
    static QString rawValueLine(const VbDate &time, const float *values);

private:
    std::array<qint32, kChannelRecords> m_sampleCounts{};
    bool m_headerAccepted = false;
};
