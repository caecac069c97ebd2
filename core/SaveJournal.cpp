#include "core/SaveJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/FileErrorText.h"
#include "core/Globals.h"
#include "core/ResourceStrings.h"
#include "core/WholeFileBytes.h"
#include "core/WriteAll.h"

namespace {
constexpr char kNoteName[] = "QM7T.saving.";
// a note being written, which a crash may leave: the note it was to replace still holds
constexpr char kNextNoteName[] = "QM7T.noting.";
constexpr char kEnd[] = "end";

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One "key value" line; the value as percent-encoded bytes, as a name may hold any byte but "/" and NUL.
QByteArray line(const char *key, const QByteArray &value)
{
    return QByteArray(key) + ' ' + value.toPercentEncoding() + '\n';
}

// The note's lines by key; empty when it was cut off before its end line.
QMap<QByteArray, QByteArray> readNote(const QString &path)
{
    QFile file(path);
    QMap<QByteArray, QByteArray> fields;
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    for (const QByteArray &text : file.readAll().split('\n')) {
        const qsizetype blank = text.indexOf(' ');
        if (blank > 0)
            fields.insert(text.left(blank), QByteArray::fromPercentEncoding(text.mid(blank + 1)));
    }
    if (!fields.contains(kEnd))
        fields.clear();
    return fields;
}

// The bytes of the copy at path, when it holds all that was noted.
bool wholeCopy(const QByteArray &path, const QByteArray &size, const QByteArray &sum, QByteArray &bytes)
{
    QFile file(QFile::decodeName(path));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return QByteArray::number(bytes.size()) == size && digest(bytes) == sum;
}

// The bytes into the file noted, if it is still that file: 0 or the errno code.
int putBytes(const QMap<QByteArray, QByteArray> &note, const QByteArray &bytes)
{
    const QByteArray target = note.value("target");
    const int fd = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int code = ::fstat(fd, &st) != 0 ? errno : 0;
    // another file came to the name: the bytes are not its
    if (!code && (!S_ISREG(st.st_mode) || QByteArray::number(quint64(st.st_dev)) != note.value("device")
                  || QByteArray::number(quint64(st.st_ino)) != note.value("inode")))
        code = ESTALE;
    if (!code)
        code = WriteWhole(fd, bytes);
    if (!code && ::fsync(fd) != 0)
        code = errno;
    ::close(fd);
    return code;
}

bool there(const QByteArray &path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0;
}

// What a save cut off leaves, put right: the line that says what was done.
QString putRight(const QMap<QByteArray, QByteArray> &note, const QString &notePath)
{
    const QByteArray fresh = note.value("new");
    const QByteArray earlier = note.value("old");
    const QString target = QFile::decodeName(note.value("target"));
    // noted before the file was touched: what was written aside goes
    if (!note.contains("newsum")) {
        const bool left = there(fresh);
        if (left)
            ::unlink(fresh.constData());
        QFile::remove(notePath);
        return left ? GetResText(31142, {QDir::toNativeSeparators(target)}) : QString();
    }
    QByteArray bytes;
    int text = 31141;  // finished
    int code = 0;
    if (wholeCopy(fresh, note.value("newsize"), note.value("newsum"), bytes))
        code = putBytes(note, bytes);
    else if (there(fresh) || there(earlier)) {
        // the new bytes were removed only once the file held them all
        text = 31142;
        code = wholeCopy(earlier, note.value("oldsize"), note.value("oldsum"), bytes) ? putBytes(note, bytes) : EIO;
    }
    if (code) {
        // The copies are what is left of the file's contents: kept, and named.
        QStringList kept;
        for (const QByteArray &copy : {fresh, earlier})
            if (there(copy))
                kept << QDir::toNativeSeparators(QFile::decodeName(copy));
        QFile::remove(notePath);
        return GetResText(31143, {FileFailureText(target, code), kept.join(QStringLiteral(", "))});
    }
    for (const QByteArray &copy : {earlier, fresh})
        if (!copy.isEmpty())
            ::unlink(copy.constData());
    QFile::remove(notePath);
    return GetResText(text, {QDir::toNativeSeparators(target)});
}
}  // namespace

bool SaveJournal::write(const QByteArray &text)
{
    const QString folder = gStartFolder.isEmpty() ? QDir::currentPath() : gStartFolder;
    const char *prefix = m_note.isEmpty() ? kNoteName : kNextNoteName;
    QByteArray name = QFile::encodeName(QDir(folder).absoluteFilePath(QLatin1String(prefix))) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text.constData(), text.size()) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (written && (m_note.isEmpty() || ::rename(name.constData(), m_note.constData()) == 0)
        && SyncFolder(QFile::decodeName(name)) == 0) {
        if (m_note.isEmpty())
            m_note = name;
        return true;
    }
    ::unlink(name.constData());
    return false;
}

bool SaveJournal::begin(const QString &target, const QString &fresh)
{
    return write(line("target", QFile::encodeName(QFileInfo(target).absoluteFilePath()))
                 + line("new", QFile::encodeName(QFileInfo(fresh).absoluteFilePath())) + line(kEnd, QByteArray()));
}

bool SaveJournal::inPlace(const QString &target, const struct stat &st, const QString &fresh, const QByteArray &bytes,
                          const QString &earlier, const QByteArray &old)
{
    QByteArray text = line("target", QFile::encodeName(QFileInfo(target).absoluteFilePath()))
                      + line("device", QByteArray::number(quint64(st.st_dev)))
                      + line("inode", QByteArray::number(quint64(st.st_ino)))
                      + line("new", QFile::encodeName(QFileInfo(fresh).absoluteFilePath()))
                      + line("newsize", QByteArray::number(bytes.size())) + line("newsum", digest(bytes));
    if (!earlier.isEmpty())
        text += line("old", QFile::encodeName(QFileInfo(earlier).absoluteFilePath()))
                + line("oldsize", QByteArray::number(old.size())) + line("oldsum", digest(old));
    return write(text + line(kEnd, QByteArray()));
}

void SaveJournal::end()
{
    if (!m_note.isEmpty())
        ::unlink(m_note.constData());
    m_note.clear();
}

QStringList FinishCutOffSaves(const QString &folder)
{
    QStringList said;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QLatin1String(kNextNoteName) + u'*'}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    for (const QString &name :
         dir.entryList({QLatin1String(kNoteName) + u'*'}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = dir.filePath(name);
        const QMap<QByteArray, QByteArray> note = readNote(path);
        // a note cut off itself: the file was not touched yet
        if (note.isEmpty())
            QFile::remove(path);
        else if (const QString done = putRight(note, path); !done.isEmpty())
            said << done;
    }
    return said;
}
