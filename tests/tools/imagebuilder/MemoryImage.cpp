/*
 * Holds the image as one byte array of fixed size and supplies the encoders for words, dates and
 * texts that the writers share.
 */
#include "imagebuilder/MemoryImage.h"

#include <QSaveFile>

#include "core/Cp1252.h"
#include "link/modBinaryDump.h"

MemoryImage::MemoryImage() : m_bytes(DumpLayout::ImageSize, char(0xFF)) {}

void MemoryImage::write(qint32 offset, const QByteArray &bytes)
{
    Q_ASSERT(offset >= 0 && offset + bytes.size() <= m_bytes.size());
    // Replacing as many bytes as are inserted keeps the image's size and all later offsets
    // unchanged.
    m_bytes.replace(offset, bytes.size(), bytes);
}

bool MemoryImage::save(const QString &path, QString *error) const
{
    QSaveFile f(path);
    // QSaveFile puts the file in place only on commit, so a failed or short write leaves an
    // existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(m_bytes) != m_bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QByteArray WordBytes(quint16 w)
{
    QByteArray b(2, 0);
    b[0] = char(w >> 8);
    b[1] = char(w & 0xFF);
    return b;
}

QByteArray DateBytes(const VbDate &date)
{
    QByteArray b(6, 0);
    // The year is stored as an offset from 2000, so 2024 becomes 24.
    b[0] = char(date.year() - 2000);
    b[1] = char(date.month());
    b[2] = char(date.day());
    b[3] = char(date.hour());
    b[4] = char(date.minute());
    b[5] = char(date.second());
    return b;
}

QByteArray TextField(const QString &text, int width)
{
    QByteArray b = EncodeCp1252(text).left(width);
    b.append(width - b.size(), '\0');
    return b;
}
