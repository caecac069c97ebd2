/*
 * Checks, reads and replaces trend logs that are stored as a Log_head row plus a value file. What
 * ties the two together is the record count, Dcount less the log's event rows, which must match
 * the file's size in whole records. StoredTrendLogWhole works that count out and compares the file
 * with the instrument's bytes; StoredTrendLogGrown takes the count and tells whether the
 * instrument merely went on writing. KeepReplacedTrendFile and RemoveStoredTrendRows clear the way
 * for storing a log anew.
 */
#include "logs/trend/StoredTrendLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>

#include "core/Database.h"
#include "core/DiskSync.h"
#include "core/FileCopy.h"
#include "core/FileErrorText.h"
#include "core/ResourceStrings.h"
#include "logs/trend/StrayTrendFiles.h"
#include "logs/trend/modTrendFile.h"

bool StoredTrendLogWhole(QSqlDatabase db, const StoredTrendLog &log, qint64 &records, QString *why)
{
    // Set before the query, so a failed query or a missing row leaves -1 and not a count from an
    // earlier call.
    records = -1;
    QSqlQuery q(db);
    QString error;
    // An alarm trend has no event rows: its SeqNo names none of Interval_Event.
    if (!DbSelect(q,
                  QStringLiteral("Select Dcount - (Select Count(*) From Interval_Event Where RelNo = ?) From Log_Head"
                                 " Where SeqNo = ?"),
                  {log.seqNo, log.seqNo}, &error)) {
        if (why)
            *why = error;
        return false;
    }
    const QString path = QDir::toNativeSeparators(log.path);
    if (!q.next()) {
        if (why)
            *why = GetResText(30709, {path, log.seqNo});
        return false;
    }
    // Dcount counts event rows too: 10 with 2 events leaves 8 records for the file.
    records = q.value(0).toLongLong();
    QFile file(log.path);
    // -1 keeps a missing file apart from an empty one: a log that counts no records still needs
    // its file to exist.
    const qint64 bytes = file.exists() ? file.size() : -1;
    if (bytes == records * TrendFileLayout::RecordSize) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (why)
                *why = FileFailureText(file);
            return false;
        }
        // The file has the size the row asks for, but the instrument's bytes may be longer by now;
        // comparing the sizes first spares reading the file then.
        if (log.bytes.size() == bytes && file.readAll() == log.bytes)
            return true;
        if (why)
            *why = GetResText(30470, {QDir::toNativeSeparators(log.path)});
        return false;
    }
    if (why)
        *why = bytes < 0 ? FileFailureText(path, ENOENT)
                         : GetCountResText(records, 30711, 30710, {path, bytes, records, records * TrendFileLayout::RecordSize});
    return false;
}

bool StoredTrendFilePath(qint32 seqNo, const QString &folderId, const QString &names, QString &path, QString *error)
{
    // An empty path is how TrendFilePath refuses the folder; path is then left empty for the
    // caller.
    path = TrendFilePath(folderId, names);
    if (!path.isEmpty())
        return true;
    if (error)
        *error = GetResText(30368, {seqNo, folderId});
    return false;
}

bool ReadStoredTrendFile(qint32 seqNo, const QString &folderId, const QString &names, qint64 records,
                         std::vector<TrendRecord> &out, QString *error)
{
    // Emptied before the checks, so a refusal does not leave the records of an earlier log in out.
    out.clear();
    // a log without a name has no file: right only for a log without records
    if (names.isEmpty()) {
        if (records == 0)
            return true;
        if (error)
            *error = GetResText(30004, {GetCountResText(records, 30971, 30970,
                                                        {QStringLiteral("Log_head"), QStringLiteral("Names"), records})});
        return false;
    }
    QString path;
    // The count is checked before the file is read, and the first step that fails supplies the
    // reason.
    return StoredTrendFilePath(seqNo, folderId, names, path, error) && TrendFileHoldsRecords(path, records, error)
           && ReadTrendFile(path, records, out, error);
}

bool TrendFileHoldsRecords(const QString &path, qint64 records, QString *error)
{
    const qint64 size = QFileInfo(path).size();
    const qint64 recordSize = TrendFileLayout::RecordSize;
    // Only a file of whole records in another number is refused, such as 5 records where the row
    // counts 6. A missing or empty file, or one ending in a part of a record, passes here and is
    // left to the reader, so true does not mean the file is good.
    if (size <= 0 || size % recordSize != 0 || size == records * recordSize)
        return true;
    if (error)
        *error = GetResText(30004, {GetResText(30790, {QStringLiteral("Log_head"), QStringLiteral("Dcount"), records,
                                                       QDir::toNativeSeparators(path), size / recordSize})});
    return false;
}

bool TrendReadingsHeld(QByteArrayView stored, QByteArrayView parsed)
{
    using namespace TrendFileLayout;
    constexpr int TimeSize = 8;
    constexpr int SlotSize = 4;
    // Also keeps the slices below in bounds: each offset taken from stored exists in parsed too.
    if (stored.size() % RecordSize != 0 || stored.size() > parsed.size())
        return false;
    const qint64 records = stored.size() / RecordSize;
    // Times are compared for all stored records, even those in which no channel has a reading.
    for (qint64 n = 0; n < records; ++n)
        if (stored.sliced(n * RecordSize, TimeSize) != parsed.sliced(n * RecordSize, TimeSize))
            return false;
    // a reading of 0 is kept as -100: only a slot never written is all zero bytes
    const auto written = [&](qint64 record, int channel) {
        const QByteArrayView slot = stored.sliced(record * RecordSize + TimeSize + channel * SlotSize, SlotSize);
        return std::any_of(slot.begin(), slot.end(), [](char b) { return b != 0; });
    };
    for (int c = 0; c < Channels; ++c) {
        // Searches back from the end for the channel's last written slot. A channel without one
        // ends at -1, and nothing of it is compared.
        qint64 last = records - 1;
        while (last >= 0 && !written(last, c))
            --last;
        // With slots written in records 0, 1 and 3 of 5, records 0 to 3 must match, the zero slot
        // of record 2 included, while record 4 may differ.
        for (qint64 n = 0; n <= last; ++n) {
            const qint64 at = n * RecordSize + TimeSize + c * SlotSize;
            if (stored.sliced(at, SlotSize) != parsed.sliced(at, SlotSize))
                return false;
        }
    }
    return true;
}

bool StoredTrendLogGrown(const StoredTrendLog &log, qint64 records)
{
    const qint64 bytes = records * TrendFileLayout::RecordSize;
    QFile file(log.path);
    // A count of -1, which StoredTrendLogWhole gives when there is no row, fails here too, since
    // no file has a negative size.
    if (log.bytes.size() < bytes || file.size() != bytes || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stored = file.readAll();
    // Equal bytes mean nothing was added. A difference counts as growth only if the stored
    // readings are still there, be it through more records or through slots filled since.
    return stored != log.bytes && TrendReadingsHeld(stored, log.bytes);
}

bool KeepReplacedTrendFile(const QString &path, QString &kept, QString *error)
{
    kept.clear();
    // With no file to copy, the mark gets a line saying so, and a store that does not commit then
    // removes the new file.
    if (!QFileInfo(path).isFile())
        return NoteReplacedTrendFile(path, QString(), error);
    // The cleanup of an unfinished store recognises a copy by this form, 14 digits and perhaps "-"
    // and a number, so the two must change together.
    const QString stamped = path + QStringLiteral(".replaced-")
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString name = stamped;
    // A second copy within the same second gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stamped + QLatin1Char('-') + QString::number(n);
    // Noted before the copy exists: after a kill in between, the cleanup finds no file under the
    // noted name and leaves the original alone.
    if (!NoteReplacedTrendFile(path, name, error))
        return false;
    // copied under a name no kept file has, then named whole: a kill never leaves a part under it
    const QString part = name + QStringLiteral(".part");
    QFile::remove(part);
    QString failed;
    int code = 0;
    // the copy's own names go with it: a failure names the file copied
    if (!CopyWholeFile(path, part, failed, code)) {
        if (error)
            *error = FileFailureText(path, code);
        return false;
    }
    if (!SyncedRename(part, name, error, false, path)) {
        QFile::remove(part);
        return false;
    }
    // Set last, so a name in kept stands for a copy that is complete.
    kept = name;
    return true;
}

// Both deletes run on the caller's connection and no transaction is begun here, so undoing the
// first when the second fails is up to the caller. A log without event rows passes the first
// delete with nothing removed.
bool RemoveStoredTrendRows(QSqlDatabase db, qint32 seqNo, QString *error)
{
    return DbExec(db, QStringLiteral("Delete From Interval_Event Where RelNo = ?"), {seqNo}, error)
           && DbExec(db, QStringLiteral("Delete From Log_Head Where SeqNo = ?"), {seqNo}, error);
}
