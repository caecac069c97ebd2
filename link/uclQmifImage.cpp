// The memory image: block transfers into "QM7T.DAT", the complete and the area-by-area walks, and
// handing a completely read image to the log collections.
#include "link/uclQmif.h"

#include "core/ResourceStrings.h"
#include "platform/ports/IrPortCtl.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTime>
#include <QTimer>

namespace {
QByteArray hex4(int n)
{
    return QByteArray::number(n, 16).toUpper().rightJustified(4, '0');
}

// 0xFF over the whole image: every block not read stays "never written".
bool writeBlankImage(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray blank(int(size), char(0xFF));
    return file.write(blank) == size;
}

QString elapsedText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

bool uclQmif::openImage(const QString &path, bool blank)
{
    closeImage();
    if (irdaActive()) {
        m_ir->setDumpFile(path);
        return !blank || m_ir->CreateDumpFile(ImageSize);
    }
    if (blank && !writeBlankImage(path, ImageSize))
        return false;
    m_image = std::make_unique<QFile>(path);
    if (m_image->open(QIODevice::ReadWrite))
        return true;
    m_image.reset();
    return false;
}

void uclQmif::closeImage()
{
    m_image.reset();
}

bool uclQmif::ImageComplete(const QString &FilePath) const
{
    return !m_completeImage.isEmpty() && m_completeImage == FilePath;
}

// One block: "EP,R," and the block number; its 256 raw bytes land at block x 256 in the image.
void uclQmif::requestBlock(int block)
{
    m_blockStart = m_blockOffset = qint64(block) * BlockSize;
    m_blockReceived = 0;
    m_blockExpected = BlockSize;
    m_ir->setExpectedLength(BlockSize);
    const QByteArray digits = hex4(block);
    if (m_linkMode != ModeConnected) {
        setStatus(StFailed);
    } else {
        m_blockResent = false;
        QElapsedTimer took;
        took.start();
        DataSend(BuildFrame("EP,R," + digits, LinkChar::EOT), true);
        setStatus(StBlock);
        WaitWhileStatus(StBlock);
        if (m_blockResent && m_status == StDone)
            settleLine(int(took.elapsed()));
    }
    emit DumpMessage(QStringLiteral("Get FLASH Image ") + QString::fromLatin1(digits));
}

// A block asked for twice may be answered twice: the second answer must not land in the next
// block's place. Bytes are dropped until the line has stayed quiet for as long as the block took
// (at least 150 ms, at most 2 s in all).
void uclQmif::settleLine(int blockMs)
{
    QElapsedTimer settling;
    settling.start();
    m_settling = true;
    do {
        m_settleBytes = false;
        QEventLoop quiet;
        QTimer::singleShot(qBound(150, blockMs, 2000), &quiet, &QEventLoop::quit);
        quiet.exec();
    } while (m_settleBytes && !m_cancel && settling.elapsed() < 2000);
    m_settling = false;
}

bool uclQmif::walkFailed(bool ok)
{
    if (ok)
        return false;
    setStatus(StIdleAfterFailure);
    return true;
}

bool uclQmif::GetBinDump(const QString &FilePath, int sb, int eb)
{
    m_cancel = false;
    m_completeImage.clear();
    emit DumpMessage(QStringLiteral("Initialize Local Image"));
    // A read from the first block starts from a blank image: nothing of an earlier instrument stays.
    const bool blank = sb == 0 || !QFile::exists(FilePath);
    if (!openImage(FilePath, blank)) {
        WriteSerialLogLine(QStringLiteral("%1: cannot be written").arg(FilePath));
        walkFailed(false);
        return false;
    }
    emit DumpMessage(QStringLiteral("Get FLASH Image"));
    WriteSerialLogLine(GetResText(5569, {generalNow()}));
    m_cancel = false;
    m_binDumpPath = FilePath;
    m_binaryRetry = false;
    bool ok = sb <= eb;
    for (int n = sb; n <= eb; ++n) {
        requestBlock(n);
        WriteSerialLogLine(GetResText(5570, {generalNow()}));
        if (m_status != StDone || m_cancel) {
            ok = false;
            break;
        }
    }
    closeImage();
    if (walkFailed(ok))
        return false;
    m_completeImage = FilePath;
    return true;
}

bool uclQmif::GetBinDump2(int sb, int eb, int recsize)
{
    m_cancel = false;
    if (!m_image && !irdaActive() && !openImage(m_binDumpPath, false)) {
        walkFailed(false);
        return false;
    }
    bool ok = sb <= eb;
    int emptyRun = 0;
    for (int n = sb; n <= eb; ++n) {
        requestBlock(n);
        if (m_status != StDone || m_cancel) {
            ok = false;
            break;
        }
        if (recsize != 0) {
            if (inRecord(qint64(n) * BlockSize, recsize, true) == 2) {
                emptyRun = 0;
            } else if (++emptyRun >= 3) {
                break;
            }
        }
    }
    return !walkFailed(ok && m_status == StDone && !m_cancel);
}

int uclQmif::inRecord(qint64 address, int recsize, bool breakOnEmpty)
{
    QByteArray block;
    if (m_image) {
        m_image->flush();
        if (m_image->seek(address))
            block = m_image->read(BlockSize);
    } else {
        QFile file(m_binDumpPath);
        if (file.open(QIODevice::ReadOnly) && file.seek(address))
            block = file.read(BlockSize);
    }
    if (block.size() != BlockSize || recsize <= 0)
        return block.size() == BlockSize ? 0 : -1;
    bool sawData = false, sawEmpty = false;
    for (int start = 0; start < BlockSize; start += recsize) {
        const int end = qMin(start + recsize, BlockSize);  // a record never reaches past the block
        bool empty = true;
        for (int i = start; i < end && empty; ++i)
            empty = static_cast<unsigned char>(block.at(i)) == 0xFF;
        if (empty) {
            sawEmpty = true;
            if (breakOnEmpty)
                break;
        } else {
            sawData = true;
        }
        if (sawData && sawEmpty)
            break;
    }
    return 2 * int(sawData) + int(sawEmpty);
}

// A two-half area: the first half from its first block on while it holds data, then the second
// half until three empty blocks in a row. Both halves are read: skipping one could lose logs.
bool uclQmif::readTwoHalves(int f0, int f1, int s0, int s1)
{
    if (!GetBinDump2(f0, f0, 0))
        return false;
    if (inRecord(qint64(f0) * BlockSize, BlockSize, false) == 2 && !GetBinDump2(f0 + 1, f1, BlockSize))
        return false;
    return GetBinDump2(s0, s1, BlockSize);
}

bool uclQmif::GetFastBinDump(const QString &FilePath)
{
    m_cancel = false;
    m_completeImage.clear();
    emit DumpMessage(QStringLiteral("Initialize Local Image"));
    if (!openImage(FilePath, true)) {
        WriteSerialLogLine(QStringLiteral("%1: cannot be written").arg(FilePath));
        walkFailed(false);
        return false;
    }
    emit DumpMessage(QStringLiteral("Get FLASH Image"));
    WriteSerialLogLine(GetResText(5569, {generalNow()}));
    QElapsedTimer started;
    started.start();
    m_binDumpPath = FilePath;
    m_cancel = false;
    m_binaryRetry = false;

    const auto alarmTrends = [this] {
        for (int k = 0; k < 10; ++k) {
            const int a = 256 + 48 * k;
            if (!GetBinDump2(a, a, 0))
                return false;
            if (inRecord(qint64(a) * BlockSize, BlockSize, true) >= 2) {
                if (!GetBinDump2(a + 1, a + 24, 0) || !GetBinDump2(a + 25, a + 47, 16))
                    return false;
            }
        }
        return true;
    };
    const auto intervalRing = [this] {
        if (!GetBinDump2(1279, 1279, 0))
            return false;
        const bool wrapped = inRecord(0x4FF00, BlockSize, false) == 2;
        return GetBinDump2(992, 1278, wrapped ? 0 : BlockSize);
    };
    const std::function<bool()> areas[] = {
        [this] { return readTwoHalves(0, 127, 128, 255); },          // power events
        alarmTrends,
        intervalRing,
        [this] { return readTwoHalves(1280, 1407, 1408, 1535); },    // alarm events
        [this] { return readTwoHalves(1536, 1663, 1664, 1791); },    // trouble events
        [this] { return readTwoHalves(1792, 2047, 2304, 2559); },    // calibration and bump-test history
        [this] { return readTwoHalves(2048, 2175, 2176, 2303); },    // setting changes
        [this] { return GetBinDump2(768, 991, 0); },                 // snapshot pages, wherever they lie
    };
    bool ok = true;
    for (const auto &area : areas) {
        ok = area() && !m_cancel;
        if (!ok)
            break;
        WriteSerialLogLine(QStringLiteral("---"));
    }
    closeImage();
    if (walkFailed(ok && m_status == StDone))
        return false;
    WriteSerialLogLine(GetResText(5570, {generalNow(), elapsedText(started.elapsed())}));
    m_completeImage = FilePath;
    return true;
}

bool uclQmif::beginReadBinDump(const QString &FilePath)
{
    WriteSerialLogLine(GetResText(5569, {generalNow()}));
    if (ImageComplete(FilePath))
        return true;
    endReadBinDump();
    return false;
}

void uclQmif::endReadBinDump()
{
    WriteSerialLogLine(GetResText(5570, {generalNow()}));
}
