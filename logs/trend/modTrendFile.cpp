#include "logs/trend/modTrendFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DiskSync.h"
#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ReplacedFile.h"
#include "core/WriteAll.h"
#include "core/ResourceStrings.h"

using namespace TrendFileLayout;

namespace {
bool fail(QString *error, const QString &path, const QString &why)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

float singleAt(const QByteArray &bytes, qint64 offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;  // never written
    quint32 raw = qFromLittleEndian<quint32>(bytes.constData() + offset);
    float v = 0;
    std::memcpy(&v, &raw, 4);
    return v;
}

// What no writer leaves in a record: a time that names no day (not a number, or past the dates a
// day number can name), a reading that is no number, or readings without a time (only a record
// that was skipped has none, and it holds nothing).
bool recordDamaged(const QByteArray &bytes, qint64 at)
{
    const quint64 raw = qFromLittleEndian<quint64>(bytes.constData() + at);
    double days = 0;
    std::memcpy(&days, &raw, 8);
    bool readings = false;
    for (int c = 0; c < Channels; ++c) {
        const float v = singleAt(bytes, at + 8 + c * 4);
        if (!std::isfinite(v))
            return true;
        readings = readings || v != 0;
    }
    constexpr double kFirstDay = -657434;  // 1 January 100
    constexpr double kPastLastDay = 2958466;  // 1 January 10000
    return raw == 0 ? readings : !(days >= kFirstDay && days < kPastLastDay);
}

VbDate dateAt(const QByteArray &bytes, qint64 offset)
{
    if (offset < 0 || offset + 8 > bytes.size())
        return VbDate();
    const quint64 raw = qFromLittleEndian<quint64>(bytes.constData() + offset);
    double days = 0;
    std::memcpy(&days, &raw, 8);
    // A damaged file may hold anything here; keep to the dates a day number can name.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return VbDate();
    return VbDate::fromDays(days);
}

// A parse writes many trend files: straight system calls, each file opened, written and closed once;
// their reasons in the interface language.
QString systemError(int code)
{
    return SystemErrorText(code);
}

// Reads the whole file; missing is set (and nothing else) when there is no such file.
bool readExisting(const QString &path, QByteArray &bytes, bool &missing, QString *error)
{
    missing = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return missing || fail(error, path, systemError(errno));
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    int code = errno;
    bytes.resize(ok ? qint64(st.st_size) : 0);
    qint64 done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        code = n < 0 ? errno : code;
        done += n > 0 ? n : 0;
    }
    ::close(fd);
    bytes.truncate(done);
    return ok || fail(error, path, systemError(code));
}

// Writes bytes as the whole file, made when missing; false and the reason when that fails.
bool writeWhole(const QString &path, const QByteArray &bytes, QString &why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = systemError(errno);
        return false;
    }
    if (WriteAll(fd, bytes.constData(), bytes.size()) < bytes.size()) {
        why = systemError(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = systemError(errno);
        return false;
    }
    return true;
}

}  // namespace

QString SanitizeFileName(const QString &name)
{
    QString text = name;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 20 || u == u'*' || u == u'<' || u == u'>' || u == u':' || u == u'\\' || u == u'/' || u == u'?'
            || u == u'|' || u == u'"')
            c = QLatin1Char('_');
    }
    return text;
}

bool IsMonthFolderPair(QStringView pair)
{
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    return pair.size() == 5 && digit(pair[0]) && digit(pair[1]) && pair[2] == QLatin1Char('/') && digit(pair[3])
           && digit(pair[4]);
}

namespace {
// Empty for a FolderID that names no month folder: a row is a file like any other and may have been
// edited, and a path made of it must not leave the data folder.
QString trendFolder(const QString &folderId)
{
    if (!IsMonthFolderPair(folderId))
        return QString();
    return gDataFolder + QLatin1Char('/') + folderId.right(2) + QLatin1Char('/') + folderId.left(2);
}

bool isFolder(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The first of the data folder and the month folder's parts below it that is there but no folder.
QString blockerOf(const QString &folder)
{
    QString path = gDataFolder;
    const QStringList below = folder.mid(gDataFolder.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0;; ++i) {
        if (QFileInfo::exists(path) && !isFolder(path))
            return path;
        if (i == below.size())
            return QString();
        path += QLatin1Char('/') + below.at(i);
    }
}
}  // namespace

QString TrendFilePath(const QString &folderId, const QString &names)
{
    const QString folder = trendFolder(folderId);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + SanitizeFileName(names) + QStringLiteral(".Dat");
}

bool MakeTrendFolder(const QString &folderId, QString *error)
{
    const QString folder = trendFolder(folderId);
    // Nearly every log of a download lands in a month folder that is already there: one look first.
    if (isFolder(folder))
        return true;
    std::error_code ec;
    if (!gDataFolder.isEmpty() && !folder.isEmpty()
        && (std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), ec) || !ec))
        return true;
    if (!error)
        return false;
    // A file where a folder of the path goes is named itself, the data folder's "Data" as a month's.
    const QString blocker = gDataFolder.isEmpty() || folder.isEmpty() ? QString() : blockerOf(folder);
    if (!blocker.isEmpty())
        *error = GetResText(30706, {QDir::toNativeSeparators(blocker), GetResText(30415)});
    else
        *error = GetResText(30706, {folder.isEmpty() ? folderId : QDir::toNativeSeparators(folder),
                                    systemError(ec ? ec.value() : ENOENT)});
    return false;
}

qint64 TrendRecordCount(qint64 fileBytes)
{
    return fileBytes <= 0 ? 0 : (fileBytes + RecordSize - 1) / RecordSize;
}

float MapTrendValue(float stored)
{
    if (stored == 0.0f)
        return -101.0f;
    if (stored == -100.0f)
        return 0.0f;
    return stored;
}

void DeleteFolder(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        dir.removeRecursively();
}

bool TrendFile::open(const QString &path, QString *error)
{
    create(path);
    m_open = false;
    bool missing = false;
    if (!readExisting(path, m_original, missing, error))
        return false;
    m_existed = !missing;
    m_bytes = m_original;
    m_size = m_bytes.size();
    // written in place from the first reading on: a copy of its own, apart from the original
    m_bytes.detach();
    m_data = m_bytes.data();
    m_room = m_bytes.size();
    m_open = true;
    return true;
}

void TrendFile::create(const QString &path, const QString &named)
{
    m_path = path;
    m_named = named.isEmpty() ? path : named;
    m_bytes.clear();
    m_size = 0;
    m_data = nullptr;
    m_room = 0;
    m_original.clear();
    m_lastTime = VbDate();
    m_lastRawDays = 0;
    m_existed = false;
    m_dirty = false;
    m_open = true;
}

void TrendFile::grow(qint64 end)
{
    // Each channel written lengthens the file a little: the room grows by whole steps, zeroed once.
    const qint64 had = m_bytes.size();
    const qint64 room = qMax(end, qMax<qint64>(2 * had, 64 * RecordSize));
    m_bytes.resize(room);
    std::memset(m_bytes.data() + had, 0, size_t(room - had));
    m_data = m_bytes.data();
    m_room = room;
}

bool TrendFile::close(QString *error)
{
    if (!m_open)
        return true;
    m_open = false;
    const QByteArray bytes = contents();
    // A log parsed again writes the same records: the file is left as it is.
    if (m_existed && (!m_dirty || bytes == m_original))
        return true;
    m_dirty = false;
    QString why;
    if (!m_existed) {
        if (writeWhole(m_path, bytes, why))
            return true;
        QFile::remove(m_path);
        return fail(error, m_named, why);
    }
    // Written beside the file and put in its place at once, so that a failed write leaves the old
    // file whole. Not synced to the disk: a parse can always be run again from the image.
    const QString temporary = m_path + QStringLiteral(".new");
    ReplacedFile replaced(m_path);
    if (!writeWhole(temporary, bytes, why)) {
        QFile::remove(temporary);
        return fail(error, m_named, why);
    }
    if (const int code = replaced.replaceWith(temporary, false)) {
        QFile::remove(temporary);
        return fail(error, m_named, systemError(code));
    }
    return true;
}

qint64 PutTrendFileInPlace(const QString &parsed, const QString &stored, QString *error, bool replace)
{
    // the parsed file is the program's own and goes with the step: a failure names the trend file
    const QByteArray name = QFile::encodeName(parsed);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        fail(error, stored, systemError(errno));
        return -1;
    }
    const qint64 records = TrendRecordCount(qint64(st.st_size));
    if (::truncate(name.constData(), off_t(records * RecordSize)) != 0) {
        fail(error, stored, systemError(errno));
        return -1;
    }
    return SyncedRename(parsed, stored, error, replace, stored) ? records : -1;
}

bool GetTrendValue(const QString &path, qint32 record, int channel, float &value, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, path, FileErrorText(f));
    value = -101;
    if (record < 1 || channel < 1 || channel > Channels)
        return true;
    const qint64 at = qint64(record - 1) * RecordSize + 8 + qint64(channel - 1) * 4;
    QByteArray slot;
    if (at < f.size() && f.seek(at))
        slot = f.read(4);
    value = MapTrendValue(singleAt(slot, 0));
    if (!std::isfinite(value))
        return fail(error, path, GetResText(30936, {record}));
    return true;
}

bool ReadTrendFile(const QString &path, qint64 logRecords, std::vector<TrendRecord> &records, QString *error)
{
    // Told to the user as it stands (the data viewer, an export): in the interface language.
    const auto failRead = [&](const QString &why) {
        fail(error, path, why);
        if (error)
            *error = GetResText(30004, {*error});
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failRead(FileErrorText(f));
    const qint64 size = f.size();
    if (size != logRecords * RecordSize)
        return failRead(GetCountResText(logRecords, 30401, 30400, {size, logRecords, logRecords * RecordSize}));
    const QByteArray bytes = f.read(size);
    if (bytes.size() != size)
        return failRead(FileErrorText(f));
    records.resize(size_t(logRecords));
    for (qint64 n = 0; n < logRecords; ++n) {
        TrendRecord &r = records[size_t(n)];
        const qint64 at = n * RecordSize;
        if (recordDamaged(bytes, at)) {
            records.clear();
            return failRead(GetResText(30936, {n + 1}));
        }
        r.time = dateAt(bytes, at);
        for (int c = 0; c < Channels; ++c)
            r.values[size_t(c)] = MapTrendValue(singleAt(bytes, at + 8 + c * 4));
    }
    return true;
}
