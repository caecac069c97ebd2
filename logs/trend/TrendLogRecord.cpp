#include "logs/trend/TrendLogRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/AnsiCodePage.h"
#include "core/CsvCell.h"
#include "core/Database.h"
#include "core/FileErrorText.h"
#include "core/GeneralDate.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "instrument/clsInstrument.h"
#include "logs/LogHeadRow.h"
#include "logs/trend/modTrendFile.h"

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

TrendLogRecord::TrendLogRecord(const LogRecordTraits &traits) : LogRecord(traits) {}

void TrendLogRecord::ClearDatas()
{
    LogRecord::ClearDatas();
    for (int n = 0; n < 6; ++n)
        m_sampleCounts[size_t(n)] = 0;
    m_headerAccepted = false;
    m_stored = StoredTrendLog();
    m_storeNote.clear();
}

QString TrendLogRecord::TrendFilePath() const
{
    return ::TrendFilePath(header().FolderID, header().Names);
}

QString TrendLogRecord::ParsedTrendFilePath() const
{
    return TrendFilePath() + QStringLiteral(".part");
}

bool TrendLogRecord::createParsedTrendFile(TrendFile &file, QString *error) const
{
    if (!MakeTrendFolder(header().FolderID, error))
        return false;
    file.create(ParsedTrendFilePath());
    return true;
}

void TrendLogRecord::discardParsedTrendFile() const
{
    if (m_headerAccepted)
        QFile::remove(ParsedTrendFilePath());
}

bool TrendLogRecord::saveTrendLog(qint32 types, bool withLast, qint32 extraCount, const DetailRows &details,
                                  QString *error)
{
    if (!m_headerAccepted) {
        setError(true);
        return fail(error, QStringLiteral("the log's header could not be read; nothing stored"));
    }
    if (!Instrument())
        return fail(error, QStringLiteral("no instrument given to the log"));
    if (!QFileInfo(DatabasePath()).isFile())
        return fail(error, QStringLiteral("database file not found: %1").arg(QDir::toNativeSeparators(DatabasePath())));
    QSqlDatabase db = Database::connection(DatabasePath(), error);
    if (!db.isOpen())
        return false;
    DbTransaction tx(db);
    if (!tx.ok())
        return fail(error, tx.error());

    bool stored = false;
    qint32 storedSeqNo = 0;
    if (!FindStoredLog(db, *this, types, stored, error, &storedSeqNo)) {
        setError(true);
        return false;
    }
    if (stored)
        return keepStoredLog(db, storedSeqNo, error);
    const QString parsed = ParsedTrendFilePath();
    const QFileInfo parsedFile(parsed);
    if (!parsedFile.isFile()) {
        QFile trend(parsed);  // only to name why it cannot be read
        trend.open(QIODevice::ReadOnly);
        setError(true);
        return fail(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(parsed), trend.errorString()));
    }
    header().Dcount = qint32(TrendRecordCount(parsedFile.size())) + extraCount;

    LogHeadInsert insert;
    insert.types = types;
    insert.romNum = Instrument()->RomNumber();
    insert.withLast = withLast;
    if (!NextSeqNo(db, QStringLiteral("Log_Head"), insert.seqNo, error) || !InsertLogHead(db, *this, insert, error))
        return false;
    if (details && !details(db, insert.seqNo, error))
        return false;
    // Replaced at once, whatever a file of that name held: the rows are undone when this fails.
    if (PutTrendFileInPlace(parsed, TrendFilePath(), error) < 0)
        return false;
    m_stored = StoredTrendLog{insert.seqNo, TrendFilePath()};
    return tx.commit() || fail(error, tx.error());
}

bool TrendLogRecord::keepStoredLog(QSqlDatabase db, qint32 seqNo, QString *error)
{
    const StoredTrendLog log{seqNo, TrendFilePath()};
    qint64 records = 0;
    QString why;
    if (StoredTrendLogWhole(db, log, records, &why)) {
        discardParsedTrendFile();
        m_stored = log;
        return true;
    }
    if (records < 0)
        return fail(error, why);
    const QString parsed = ParsedTrendFilePath();
    const QFileInfo parsedFile(parsed);
    if (!parsedFile.isFile() || TrendRecordCount(parsedFile.size()) != records) {
        setError(true);
        return fail(error, QStringLiteral("%1; the instrument's log is not the one stored: not stored again").arg(why));
    }
    if (PutTrendFileInPlace(parsed, log.path, error) < 0)
        return false;
    m_stored = log;
    m_storeNote = GetResText(30354, {why});
    return true;
}

bool TrendLogRecord::writeRawData(const QStringList &lines, QString *error) const
{
    QSaveFile f(QDir(gStartFolder).filePath(SanitizeFileName(header().Names) + QStringLiteral(".csv")));
    const QByteArray text = EncodeKeptText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const bool written = f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    return (written && f.commit()) || fail(error, FileFailureText(f));
}

QString TrendLogRecord::rawValueLine(const VbDate &time, const float *values)
{
    QLocale locale = UserLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QStringList cells{FormatGeneralDate(time, locale)};
    for (int c = 0; c < 6; ++c)
        cells << locale.toString(double(values[c]), 'g', 7);
    return CsvLine(cells, QStringLiteral(","));
}
