/*
 * Carries a parsed trend log into the database and the data folder. The parse writes its records
 * to a ".part" file; saveTrendLog then looks for a stored row of the same log and either leaves
 * that log alone, repairs its file, rewrites it under its SeqNo or stores a new one. Rows and file
 * must agree, so the file is moved just before the commit and moved back when the commit fails.
 * The outcome stays in the members until ClearDatas, which has to run before the record takes
 * another log.
 */
#include "logs/trend/TrendLogRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include "core/AnsiCodePage.h"
#include "core/CsvCell.h"
#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/LocaleNumbers.h"
#include "core/ResourceStrings.h"
#include "core/SaveFileCommit.h"
#include "core/ValueCodes.h"
#include "instrument/clsInstrument.h"
#include "logs/LogHeadRow.h"
#include "logs/LogStore.h"
#include "logs/trend/StoredTrendLog.h"
#include "logs/trend/StrayTrendFiles.h"
#include "logs/trend/TrendLogName.h"
#include "logs/trend/modTrendFile.h"

namespace {
// Sets the reason when the caller wants one and returns false, so that a failing step can report
// and leave in one statement.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

TrendLogRecord::TrendLogRecord(const LogRecordTraits &traits, int refusalText)
    : LogRecord(traits), m_refusalText(refusalText)
{
}

void TrendLogRecord::ClearDatas()
{
    LogRecord::ClearDatas();
    setKey(QString());
    for (int n = 0; n < 6; ++n)
        m_sampleCounts[size_t(n)] = 0;
    m_headerAccepted = false;
    m_parsedPath.clear();
    m_parseFailure.clear();
    m_stored = StoredTrendLog();
    m_storeNote.clear();
    // -1 means not grown, since 0 could be a real count of records.
    m_grownFrom = -1;
}

QString TrendLogRecord::TrendFilePath() const
{
    return ::TrendFilePath(header().FolderID, header().Names);
}

bool TrendLogRecord::createParsedTrendFile(TrendFile &file, QString *error)
{
    if (!MakeTrendFolder(header().FolderID, &m_parseFailure))
        return fail(error, m_parseFailure);
    // With the trend file "A.Dat" and place 512 this gives "A.Dat.512.part" in the same folder, so
    // taking the trend file's place needs no move between folders.
    m_parsedPath = TrendFilePath() + QLatin1Char('.') + QString::number(m_place) + QStringLiteral(".part");
    // The parsed file is the program's own, beside the trend file and gone with the step: its
    // failures name the trend file, and what was being done to it.
    file.create(m_parsedPath, TrendFilePath());
    return true;
}

bool TrendLogRecord::closeParsedTrendFile(TrendFile &file, QString *error)
{
    if (file.close(&m_parseFailure))
        return true;
    // The wrapped reason is kept as well as returned, because storeTrendLog tests m_parseFailure
    // before it looks at the parsed file.
    m_parseFailure = GetResText(30890, {m_parseFailure});
    return fail(error, m_parseFailure);
}

void TrendLogRecord::discardParsedTrendFile() const
{
    if (m_headerAccepted && !m_parsedPath.isEmpty())
        QFile::remove(m_parsedPath);
}

bool TrendLogRecord::saveTrendLog(qint32 types, bool withLast, qint32 extraCount, const DetailRows &details,
                                  QString *error)
{
    // A parsed file that did not take its place is of no further use: a store once more parses again.
    const bool saved = storeTrendLog(types, withLast, extraCount, details, error);
    // Runs after success too: a parsed file already moved into place is no longer at this path,
    // and the removal then does nothing.
    discardParsedTrendFile();
    return saved;
}

bool TrendLogRecord::readParsedRecords(QByteArray &records, QString *error) const
{
    QFile parsed(m_parsedPath);
    if (!parsed.open(QIODevice::ReadOnly))
        return fail(error, GetResText(30891, {FileFailureText(TrendFilePath(), FileErrorText(parsed))}));
    // as the store puts it in place: a last record begun is padded to a whole one
    records = parsed.readAll();
    records.resize(TrendRecordCount(records.size()) * TrendFileLayout::RecordSize, '\0');
    return true;
}

bool TrendLogRecord::findStoredRow(QSqlDatabase db, qint32 types, std::optional<StoredLogRow> &row,
                                   QString *error) const
{
    row.reset();
    QList<StoredLogRow> rows;
    bool found = false;
    if (!FindStoredLog(db, *this, types, found, error, nullptr, &rows))
        return false;
    if (rows.isEmpty())
        return true;
    // A valid start date makes the lookup's identity sufficient, so the first row is taken without
    // reading its file.
    if (!header().Dates.isEmptyDate()) {
        row = rows.first();
        return true;
    }
    QByteArray readings;
    if (!readParsedRecords(readings, error))
        return false;
    for (const StoredLogRow &r : rows) {
        // the instrument numbers its logs: two of one image are never one log, however alike
        if (r.logNo != header().LogNo)
            continue;
        QFile file(::TrendFilePath(r.folderId, r.names));
        // The size is compared first to spare reading files that cannot match. A missing or
        // unreadable file is merely no match; when no row matches, the log is stored as a new one.
        if (file.size() == readings.size() && file.open(QIODevice::ReadOnly) && file.readAll() == readings) {
            row = r;
            break;
        }
    }
    return true;
}

bool TrendLogRecord::storeTrendLog(qint32 types, bool withLast, qint32 extraCount, const DetailRows &details,
                                   QString *error)
{
    // Both refusals come before the store is opened, so a log that could not be parsed never
    // touches the database.
    if (!m_headerAccepted) {
        setError(true);
        return fail(error, GetResText(m_refusalText, {m_place}));
    }
    if (!m_parseFailure.isEmpty()) {
        setError(true);
        return fail(error, m_parseFailure);
    }
    LogStore store(*this, true);
    if (!store.ok())
        return fail(error, store.error());
    QSqlDatabase db = store.db();

    std::optional<StoredLogRow> storedRow;
    if (!findStoredRow(db, types, storedRow, error)) {
        setError(true);
        return false;
    }
    // a stored log the instrument went on writing since is stored anew under its SeqNo and name
    qint64 storedRecords = -1;
    if (storedRow) {
        // keepStoredLog has three outcomes: false is a failure, true with -1 means the stored log
        // is settled and no row needs writing, and true with a count means the rows and the file
        // are written anew below.
        if (!keepStoredLog(db, *storedRow, storedRecords, error))
            return false;
        if (storedRecords < 0)
            return true;
    }
    const QFileInfo parsedFile(m_parsedPath);
    if (!parsedFile.isFile()) {
        QFile parsed(m_parsedPath);  // only to name why it cannot be read
        parsed.open(QIODevice::ReadOnly);
        setError(true);
        return fail(error, GetResText(30891, {FileFailureText(TrendFilePath(), FileErrorText(parsed))}));
    }
    // 120 parsed records and an extraCount of 2 give a Dcount of 122. It is set before
    // InsertLogHead is handed this record.
    header().Dcount = qint32(TrendRecordCount(parsedFile.size())) + extraCount;

    QByteArray records;
    if (!readParsedRecords(records, error))
        return false;
    LogHeadInsert insert;
    insert.types = types;
    insert.romNum = Instrument()->RomNumber();
    insert.withLast = withLast;
    // A grown log's old rows go first, as the new ones take the same SeqNo. Its name needs no
    // search: keepStoredLog has already put the stored name into the header.
    if (storedRow) {
        insert.seqNo = storedRow->seqNo;
        if (!RemoveStoredTrendRows(db, insert.seqNo, error))
            return false;
    } else {
        QString names;
        if (!FreeTrendLogName(db, header().FolderID, header().Names, records, names, error)
            || !NextSeqNo(db, QStringLiteral("Log_head"), insert.seqNo, error))
            return false;
        // The name must be final before InsertLogHead and before TrendFilePath() is asked below,
        // so that row and file agree. A second log "A" may become "A(2)", while its parsed file
        // keeps the path made from "A".
        header().Names = names;
    }
    if (!InsertLogHead(db, *this, insert, error))
        return false;
    if (details && !details(db, insert.seqNo, error))
        return false;
    const QString trendFile = TrendFilePath();
    QString why;
    if (storedRow) {
        // the stored file set aside until the store is known to have committed
        if (!SetTrendFileAside(trendFile, &why))
            return fail(error, GetResText(30892, {why}));
        if (PutTrendFileInPlace(m_parsedPath, trendFile, &why) < 0) {
            // Putting the file back reports no reason of its own, so that the caller sees why the
            // store failed.
            PutTrendFileBack(trendFile, nullptr);
            return fail(error, GetResText(30891, {why}));
        }
        if (!store.commit(error)) {
            PutTrendFileBack(trendFile, nullptr);
            return false;
        }
        DropTrendFileSetAside(trendFile);
        // Set only after the commit, so a failed store never claims that the log was brought up to
        // date.
        m_grownFrom = storedRecords;
    } else if (QFileInfo::exists(trendFile)) {
        // the log's own file, kept with its data folder: it stays, whatever becomes of the store
        if (!store.commit(error))
            return false;
    } else {
        // No row names this file and none lies there: one that came meanwhile is not written over.
        if (!NoteNewTrendFile(trendFile, &why) || PutTrendFileInPlace(m_parsedPath, trendFile, &why, false) < 0)
            return fail(error, GetResText(30891, {why}));
        // The file was put there by this call, so removing it after a failed commit takes nothing
        // from another log.
        if (!store.commit(error)) {
            QFile::remove(trendFile);
            return false;
        }
    }
    m_stored = StoredTrendLog{insert.seqNo, trendFile, records};
    return true;
}

// Decides from readings and detail rows together what becomes of a stored log. It writes no rows
// itself: a repair replaces only the file, and growth is handed back to storeTrendLog through
// grownFrom.
bool TrendLogRecord::keepStoredLog(QSqlDatabase db, const StoredLogRow &row, qint64 &grownFrom, QString *error)
{
    grownFrom = -1;
    // the stored log's own name, which may differ from the parsed one
    header().Names = row.names;
    StoredTrendLog log{row.seqNo, QString(), {}};
    // the stored file is judged by the bytes just read from the instrument
    if (QFileInfo(m_parsedPath).isFile() && !readParsedRecords(log.bytes, error))
        return false;
    if (!StoredTrendFilePath(row.seqNo, row.folderId, row.names, log.path, error)) {
        setError(true);
        return false;
    }
    qint64 records = 0;
    QString why;
    const bool whole = StoredTrendLogWhole(db, log, records, &why);
    // A negative count means the check itself failed, which differs from a file found not whole.
    if (records < 0)
        return fail(error, why);
    StoredDetails details = StoredDetails::Same;
    if (!compareStoredDetails(db, row.seqNo, details, error)) {
        setError(true);
        return false;
    }
    if (whole && details == StoredDetails::Same) {
        m_stored = log;
        return true;
    }
    // Growth may show in the detail rows alone, the readings being whole, or in the readings. With
    // 100 records counted by the row and 130 parsed, grownFrom becomes 100.
    if (details != StoredDetails::Differ && (whole || StoredTrendLogGrown(log, records))) {
        grownFrom = records;
        return true;
    }
    if (details == StoredDetails::Differ)
        why = GetResText(30367, {QDir::toNativeSeparators(log.path)});
    const QFileInfo parsedFile(m_parsedPath);
    // The row stays as it is in a repair, so the parsed file must hold exactly the records it
    // counts: for a row of 100, a parse of 98 or 130 is refused.
    if (details == StoredDetails::Differ || !parsedFile.isFile() || TrendRecordCount(parsedFile.size()) != records) {
        setError(true);
        return fail(error, GetResText(30708, {why}));
    }
    QString kept, failure;
    // The old file is kept before it is replaced; if that fails, nothing is replaced. An empty
    // kept means no file lay there, which selects the note without a path.
    if (!KeepReplacedTrendFile(log.path, kept, &failure))
        return fail(error, GetResText(30870, {why, failure}));
    if (PutTrendFileInPlace(m_parsedPath, log.path, &failure) < 0)
        return fail(error, GetResText(30891, {failure}));
    m_stored = log;
    m_storeNote = kept.isEmpty() ? GetResText(30354, {why}) : GetResText(30372, {why, QDir::toNativeSeparators(kept)});
    return true;
}

bool TrendLogRecord::storedTrendFile(QString &path, QString *error) const
{
    return StoredTrendFilePath(SeqNo(), header().FolderID, header().Names, path, error);
}

bool TrendLogRecord::readStoredTrendFile(qint64 records, std::vector<TrendRecord> &out, QString *error) const
{
    return ReadStoredTrendFile(SeqNo(), header().FolderID, header().Names, records, out, error);
}

// Answering Same leaves the decision in keepStoredLog to the readings alone.
bool TrendLogRecord::compareStoredDetails(QSqlDatabase, qint32, StoredDetails &details, QString *) const
{
    details = StoredDetails::Same;
    return true;
}

bool TrendLogRecord::writeRawData(const QStringList &lines, QString *error) const
{
    // each line ends with CR LF: a log without values gives an empty file
    QString joined;
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    const QByteArray text = EncodeKeptText(joined);
    QString failure;
    // A short write counts as a failure, while an empty text passes, as 0 bytes written equals its
    // size.
    return WriteFileWhole(QDir(gStartFolder).filePath(SanitizeFileName(header().Names) + QStringLiteral(".csv")),
                          [&text](QIODevice &f) { return f.write(text) == text.size(); }, &failure)
           || fail(error, failure);
}

// values must point to six floats, one for each channel; with the time they make seven cells.
QString TrendLogRecord::rawValueLine(const VbDate &time, const float *values)
{
    QStringList cells{FormatFileDate(time.toDateTime())};
    for (int c = 0; c < 6; ++c)
        cells << PlainDigits(FormatGeneralNumber(double(values[c])));
    return CsvLine(cells, QStringLiteral(","));
}
