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

// A complete (or area-by-area) read through the given faults: "QM7T.DAT" ends byte-identical to the
// instrument's memory, and a complete read starts from a blank image, so nothing of the file that
// was there before stays. Blocks re-requested after spoilt replies show in BinaryRetry. A read that
// cannot be made whole (expectWhole false) fails and leaves the file there before as it was.
inline void verifyReadGivesTheInstrumentsImage(bool fast, const QStringList &faults, qint16 retry = 5,
                                               qint16 timeoutTicks = 0, bool expectWhole = true)
{
    SimulatedLink s;
    const QByteArray image = instrumentImage();
    QVERIFY(writeFile(s.file(QStringLiteral("instrument.img")), image));
    const QString dat = s.file(QStringLiteral("QM7T.DAT"));
    const QByteArray before(int(uclQmif::ImageSize), char(0x11));
    QVERIFY(writeFile(dat, before));
    QVERIFY(s.start(QStringList{QStringLiteral("--image"), s.file(QStringLiteral("instrument.img"))} + faults, true,
                    retry, timeoutTicks));
    const bool ok = fast ? s.link().GetFastBinDump(dat) : s.link().GetBinDump(dat, 0, 2559);
    if (!expectWhole) {
        QVERIFY2(!ok, qPrintable(s.serialLog().right(3000)));
        QVERIFY(!s.link().ImageComplete(dat));
        QVERIFY(readFile(dat) == before);
        return;
    }
    QVERIFY2(ok, qPrintable(s.serialLog().right(3000)));
    QCOMPARE(s.link().Status(), qint32(uclQmif::StDone));
    QVERIFY(readFile(dat) == image);
    if (faults.value(0) == QLatin1String("--corrupt-rate"))
        QVERIFY(s.link().BinaryRetry());
    CollectionSpy spy;
    QVERIFY(s.link().ReadBinDump(dat, &spy));
    QCOMPARE(spy.calls, 1);
}
}  // namespace LinkImageFixture
