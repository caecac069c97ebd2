#pragma once
// Shared by the memory-image tests: the instrument's image and small file helpers.
#include "link/uclQmif.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

namespace LinkImageFixture {
// Random data in every block a read covers; 0xFF where no walk reads (the unread snapshot blocks
// and everything above block 2559).
inline QByteArray instrumentImage()
{
    QByteArray image(int(uclQmif::ImageSize), char(0xFF));
    QRandomGenerator rng(42);
    for (int i = 0; i < 2560 * 256; ++i) {
        const int block = i / 256;
        if (block < 736 || block > 991)
            image[i] = char(rng.bounded(256));
    }
    return image;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct CollectionSpy {
    int calls = 0;
    bool ReadBinaryLog(const QString &) { ++calls; return true; }
};
}  // namespace LinkImageFixture
