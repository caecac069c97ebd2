#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "core/VbDate.h"

// A synthetic memory image: 1 MB of never-read bytes (0xFF) that the kinds' writers fill.
class MemoryImage {
public:
    MemoryImage();
    void write(qint32 offset, const QByteArray &bytes);
    const QByteArray &bytes() const { return m_bytes; }
    bool save(const QString &path, QString *error = nullptr) const;

private:
    QByteArray m_bytes;
};

// Byte forms of the image: big-endian words, six-byte dates, fixed-width single-byte texts.
QByteArray WordBytes(quint16 w);
QByteArray DateBytes(const VbDate &date);
QByteArray TextField(const QString &text, int width);  // padded with zero bytes
