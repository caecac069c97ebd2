#pragma once
// Shared by the memory-image tests: the instrument's image and small file helpers.
#include "link/uclQmif.h"
#include "support/SimulatedLink.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QtTest>

namespace LinkImageFixture {
// Random data in every block a read covers; 0xFF where no walk reads (the blocks between the alarm
// trends and the snapshot pages, and everything above block 2559).
inline QByteArray instrumentImage()
{
    QByteArray image(int(uclQmif::ImageSize), char(0xFF));
    QRandomGenerator rng(42);
    for (int i = 0; i < 2560 * 256; ++i) {
        const int block = i / 256;
        if (block < 736 || block > 767)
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

// The blocks (0 to 2559) of an image read that differ from the instrument's memory.
inline QList<int> wrongBlocks(const QByteArray &read, const QByteArray &memory)
{
    QList<int> wrong;
    for (int b = 0; b < 2560; ++b)
        if (read.mid(b * uclQmif::BlockSize, uclQmif::BlockSize) != memory.mid(b * uclQmif::BlockSize, uclQmif::BlockSize))
            wrong << b;
    return wrong;
}

// A complete (or area-by-area) read through the given faults on the main window's Timeout (3 s)
// and Retry (3): "QM7T.DAT" ends as the instrument's memory block for block, and a complete read
// starts from a blank image, so nothing of the file that was there before stays. A read that
// cannot be made whole (expectWhole false) fails, leaves the file there before as it was and asks
// its caller to read again (BinaryRetry). The serial log of the read goes to log when given.
inline void verifyReadGivesTheInstrumentsImage(bool fast, const QStringList &faults, bool expectWhole = true,
                                               QString *log = nullptr)
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const QByteArray before(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(writeFile(dat, before));
    QVERIFY(s.start(QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))} + faults));
    const bool ok = fast ? s.link().GetFastBinDump(dat) : s.link().GetBinDump(dat, 0, 2559);
    if (log)
        *log = s.serialLog();
    if (!expectWhole) {
        QVERIFY2(!ok, qPrintable(s.serialLog().right(3000)));
        QVERIFY(!s.link().ImageComplete(dat));
        QVERIFY(s.link().BinaryRetry());
        QVERIFY(readFile(dat) == before);
        return;
    }
    QVERIFY2(ok, qPrintable(s.serialLog().right(3000)));
    QCOMPARE(s.link().Status(), qint32(uclQmif::StDone));
    const QByteArray read = readFile(dat);
    QCOMPARE(read.size(), image.size());
    QCOMPARE(wrongBlocks(read, image), QList<int>());
    QVERIFY(read == image);
    CollectionSpy spy;
    QVERIFY(s.link().ReadBinDump(dat, &spy));
    QCOMPARE(spy.calls, 1);
}
}  // namespace LinkImageFixture
