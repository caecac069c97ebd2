#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "logs/LogHeadRow.h"
#include "logs/LogRecord.h"
#include "logs/trend/StoredTrendLog.h"

class QSqlDatabase;
struct TrendRecord;
class TrendFile;

// What the interval and alarm trend records share: the per-channel sample counters of the parse,
// whether the log's header was accepted, the log's trend value file and the save of its Log_head row.
class TrendLogRecord : public LogRecord {
public:
    void ClearDatas() override;

    // <data folder>/yy/mm/<Names>.Dat of this log.
    QString TrendFilePath() const;
    // The offset of the log's header in the memory image: it names the log when nothing else can
    // (a refused header), and ClearDatas keeps it.
    void setImagePlace(qint32 offset) { m_place = offset; }
    // Opens, empty, the file beside it that the parse writes this log's records into: it takes the
    // trend file's place only when the log is stored, so a stored log's records never change. Named
    // after the log's place in the image too, so that two logs of one name are parsed apart.
    bool createParsedTrendFile(TrendFile &file, QString *error);
    // Writes the parsed file. A failure to make or write it is kept: the store then says that same
    // reason again rather than that the parsed file is missing.
    bool closeParsedTrendFile(TrendFile &file, QString *error);
    QString ParsedTrendFilePath() const { return m_parsedPath; }
    // Whether SetHeader accepted the log's header since the last ClearDatas.
    bool HeaderAccepted() const { return m_headerAccepted; }
    // Where the last Update found or put the log whole (SeqNo 0 when it did not).
    const StoredTrendLog &Stored() const { return m_stored; }
    // What the last Update has to say when it found the stored log's file damaged and stored it again:
    // true once the store under way commits, and said only then.
    QString StoreNote() const { return m_storeNote; }
    // The records the stored log's row counted when the last Update brought it up to date (the
    // instrument logged on since it was stored), else -1. Up to date only once the store under way
    // commits: what to say of it waits for that.
    qint64 GrownFrom() const { return m_grownFrom; }

protected:
    // refusalText: the resource text that names a log of the kind whose header was refused
    TrendLogRecord(const LogRecordTraits &traits, int refusalText);

    // Samples the parse has placed for a channel (0 to 6).
    qint32 &sampleCount(int channel) { return m_sampleCounts[size_t(channel)]; }
    void setHeaderAccepted(bool accepted) { m_headerAccepted = accepted; }
    // For a log that is not kept.
    void discardParsedTrendFile() const;

    // Writes the kind's rows under the log's new SeqNo, inside the save's transaction.
    using DetailRows = std::function<bool(QSqlDatabase db, qint32 seqNo, QString *error)>;
    // The save of both trend kinds, in one transaction: nothing when the log is stored already; a
    // failed lookup or a missing parsed file sets Error and stores nothing; Dcount is the parsed
    // records plus extraCount; then the Log_head row (under a name whose file neither a stored log
    // has nor lies in the data folder but with the parsed bytes), the kind's rows and the parsed file
    // put in the trend file's place, synced (a file there with the parsed bytes stays as it is). A log stored already whole (its file holds the parsed bytes) leaves its trend file
    // as it is; one whose file does not gets the parsed file in its place when that holds the records
    // its row counts, else fails. A stored log whose readings and detail rows the parse holds (the
    // instrument went on writing it) is stored anew in its place: its rows under its SeqNo, the parsed
    // file in its file's place, the stored file kept aside until the store is known to be committed.
    // The parsed file is gone afterwards whatever became of the save: a store once more parses again.
    bool saveTrendLog(qint32 types, bool withLast, qint32 extraCount, const DetailRows &details, QString *error);
    // How the stored log's detail rows stand to those of this parse: the same, the first of them (the
    // instrument logged on), or others.
    enum class StoredDetails { Same, Held, Differ };
    // The kind without detail rows has them the same.
    virtual bool compareStoredDetails(QSqlDatabase db, qint32 seqNo, StoredDetails &details, QString *error) const;
    // A reload's trend file, as the log's row names it; false, with the reason, when the row's FolderID
    // names no month folder of the data folder (the path would lie outside it).
    bool storedTrendFile(QString &path, QString *error) const;
    // The stored log's trend file read whole: records of it, as its row's count gives them. A file of
    // whole records that are more or fewer is refused naming the count (Log_head.Dcount), not as a
    // damaged file; a log without a name reads no file, and is refused when it counts records.
    bool readStoredTrendFile(qint64 records, std::vector<TrendRecord> &out, QString *error) const;
    // Writes the raw-data text file (<program folder>/<Names>.csv) from the given lines, in the
    // interface language's ANSI code page.
    bool writeRawData(const QStringList &lines, QString *error) const;
    // A value line of that file: the time in the general date form, then the six values in the
    // general number form of the user's locale, separated by "," (a decimal comma is quoted).
    static QString rawValueLine(const VbDate &time, const float *values);

private:
    bool storeTrendLog(qint32 types, bool withLast, qint32 extraCount, const DetailRows &details, QString *error);
    // The parsed file's bytes as the store puts them in place.
    bool readParsedRecords(QByteArray &records, QString *error) const;
    // The stored row that is this log, or none. A log without a valid start date shares its identity
    // with every other such log of the instrument and user: only its record number and its readings
    // tell it.
    bool findStoredRow(QSqlDatabase db, qint32 types, std::optional<StoredLogRow> &row, QString *error) const;
    // The stored log row is this log: kept when whole, its file stored again when damaged; grownFrom
    // gets the records the row counts when the instrument went on writing the log since (its stored
    // readings and detail rows are held in the parse), for the store to write the log anew in its
    // place (else -1). A row whose file would lie outside the data folder is refused.
    bool keepStoredLog(QSqlDatabase db, const StoredLogRow &row, qint64 &grownFrom, QString *error);

    StoredTrendLog m_stored;
    QString m_storeNote;
    qint64 m_grownFrom = -1;
    std::array<qint32, kChannelRecords> m_sampleCounts{};
    QString m_parsedPath;
    QString m_parseFailure;
    qint32 m_place = 0;
    int m_refusalText;
    bool m_headerAccepted = false;
};
