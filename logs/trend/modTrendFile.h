#pragma once
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <array>
#include <cstring>
#include <vector>

#include "core/VbDate.h"

// The trend value file of a trend log: 32-byte records (an OLE date, then the six channels as
// singles, all little-endian), record n at (n - 1) x 32. A reading of 0 is kept as -100 so that the
// zero bytes of a slot never written read as no value (-101).

namespace TrendFileLayout {
constexpr int RecordSize = 32;
constexpr int Channels = 6;
}  // namespace TrendFileLayout

// One record as the readers see it: the time and the six channel values after the value mapping.
struct TrendRecord {
    VbDate time;
    std::array<float, TrendFileLayout::Channels> values{};
};

// The name with every character a file name may not hold replaced by "_".
QString SanitizeFileName(const QString &name);
// Whether pair is two digits, "/", two digits: a FolderID "mm/yy", or the "yy/mm" of the month folder
// of the data folder it names. No other text makes a path of a trend file.
bool IsMonthFolderPair(QStringView pair);
// <data folder>/<yy>/<mm>/<sanitised name>.Dat, yy and mm from FolderID "mm/yy"; empty when FolderID
// is no such pair (the path would not lie in a month folder of the data folder).
QString TrendFilePath(const QString &folderId, const QString &names);
// Records of a file of that many bytes: every record begun counts, so a last record whose higher
// channels were never written keeps its readings (its missing slots read as never written).
qint64 TrendRecordCount(qint64 fileBytes);
// A stored channel value as read: 0 gives -101 (never written), -100 gives a reading of 0.
float MapTrendValue(float stored);
// Makes the <data folder>/<yy>/<mm> folder of FolderID "mm/yy"; false and the reason when it cannot be made
// (or FolderID names none).
bool MakeTrendFolder(const QString &folderId, QString *error = nullptr);
// Deletes the folder and everything in it; failures are ignored.
void DeleteFolder(const QString &path);

// Write access to one trend value file. The file is read once when opened and written when closed
// (made when it was missing, even with nothing written), so a parse of thousands of readings costs
// two file operations; a write past the end fills the gap with zero bytes, and nothing ever shortens
// the file.
class TrendFile {
public:
    TrendFile() = default;
    TrendFile(const TrendFile &) = delete;  // writes through a pointer into its own bytes
    TrendFile &operator=(const TrendFile &) = delete;
    bool open(const QString &path, QString *error = nullptr);
    // Opens the file as empty: on close it holds only what was written since, whatever it held before.
    // named: the file a failure names (path when empty), the one the user knows when path is the
    // program's own.
    void create(const QString &path, const QString &named = QString());
    bool isOpen() const { return m_open; }
    // Writes the record's time and the channel's value (1 to 6); 0 is kept as -100. Inline: a parse
    // writes every reading through it.
    void PutTrendValue(qint32 record, int channel, float value, const VbDate &time)
    {
        if (!m_open || record < 1 || channel < 1 || channel > TrendFileLayout::Channels)
            return;
        char *slot = recordWithTime(record, 8 + qint64(channel) * 4, time);
        putReading(slot + 8 + qint64(channel - 1) * 4, value);
    }
    // The same as writing channels 1 to 6 of the record one by one, in one go.
    void PutTrendRecord(qint32 record, const VbDate &time, const std::array<float, TrendFileLayout::Channels> &values)
    {
        if (!m_open || record < 1)
            return;
        char *slot = recordWithTime(record, TrendFileLayout::RecordSize, time);
        for (int c = 0; c < TrendFileLayout::Channels; ++c)
            putReading(slot + 8 + c * 4, values[size_t(c)]);
    }
    // Room for that many records from the start, when the writer knows how many it will write.
    void reserveRecords(qint64 records)
    {
        if (records * TrendFileLayout::RecordSize > m_room)
            grow(records * TrendFileLayout::RecordSize);
    }
    // Writes the file back when anything changed; false (and the file as it was) on failure.
    bool close(QString *error = nullptr);
    qint64 size() const { return m_size; }

private:
    // The file's bytes are the first m_size of m_bytes; the rest of m_bytes is zeroed room to grow into.
    QByteArray contents() const { return QByteArray::fromRawData(m_bytes.constData(), m_size); }
    // Makes room for end bytes, by whole steps, zeroed; m_data then points at the bytes, unshared.
    void grow(qint64 end);
    // The record's slot, its first bytes long written, with the record's time in it.
    char *recordWithTime(qint32 record, qint64 bytes, const VbDate &time)
    {
        const qint64 at = qint64(record - 1) * TrendFileLayout::RecordSize;
        if (at + bytes > m_room)
            grow(at + bytes);
        if (at + bytes > m_size)
            m_size = at + bytes;
        if (time != m_lastTime) {
            const double days = time.toDays();
            std::memcpy(&m_lastRawDays, &days, 8);
            m_lastTime = time;
        }
        qToLittleEndian<quint64>(m_lastRawDays, m_data + at);
        m_dirty = true;
        return m_data + at;
    }
    static void putReading(char *at, float value)
    {
        const float stored = value == 0.0f ? -100.0f : value;
        quint32 raw = 0;
        std::memcpy(&raw, &stored, 4);
        qToLittleEndian<quint32>(raw, at);
    }

    QString m_path;
    QString m_named;
    QByteArray m_bytes;
    qint64 m_size = 0;
    char *m_data = nullptr;
    qint64 m_room = 0;  // bytes at m_data that may be written
    QByteArray m_original;
    // Readings of one record share its time: its date's bytes are worked out once (day 0 is all zero bits).
    VbDate m_lastTime;
    quint64 m_lastRawDays = 0;
    bool m_existed = false;
    bool m_open = false;
    bool m_dirty = false;
};

// Reads channel (1 to 6) of record n of the file; false when the file cannot be read. A slot beyond
// the file's end reads as never written.
bool GetTrendValue(const QString &path, qint32 record, int channel, float &value, QString *error = nullptr);
// Puts a parsed trend file in a stored log's place as its TrendRecordCount whole records (a last
// record begun is completed with slots never written), on the disk before its name is; a file there
// is replaced only when replace is true. The records, or -1 and the reason when that fails.
qint64 PutTrendFileInPlace(const QString &parsed, const QString &stored, QString *error = nullptr,
                           bool replace = true);

// Reads the records of a stored log's file in order. A stored file holds exactly the bytes of the
// log's logRecords whole records: a file that was cut (by as little as a byte), emptied or added to
// since is reported (false), and nothing past the log's own size is ever read.
bool ReadTrendFile(const QString &path, qint64 logRecords, std::vector<TrendRecord> &records, QString *error = nullptr);
