// The memory image: block transfers into "QM7T.DAT", the complete and the area-by-area walks, and
// handing a completely read image to the log collections.
#include "link/uclQmif.h"

#include "core/FileCopy.h"
#include "core/FileErrorText.h"
#include "core/GeneralDate.h"
#include "core/ReplacedFile.h"
#include "core/ResourceStrings.h"
#include "core/SaveTarget.h"
#include "platform/ports/IrPortCtl.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <QTimer>

namespace {
QByteArray hex4(int n)
{
    return QByteArray::number(n, 16).toUpper().rightJustified(4, '0');
}

// 0xFF over the whole image: every block not read stays "never written".
bool writeBlankImage(QFile &file, qint64 size)
{
    const QByteArray blank(int(size), char(0xFF));
    return file.write(blank) == size && file.flush();
}

QString asidePath(const QString &path)
{
    return path + QStringLiteral(".part");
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

// The image is read into a file beside its own and put in its place only when whole, so that a
// failed or cut-short read leaves the last good image as it was. Through a link, the file read over
// is the link's target, and the link stays a link.
bool uclQmif::openImage(const QString &linkPath, bool blank)
{
    closeImage(false);
    // The name is followed once: the file read over is the one found now.
    const QString path = SaveTarget(linkPath);
    const QString aside = asidePath(path);
    QFile::remove(aside);
    m_failureReason.clear();
    // A read that goes on from an earlier one starts from that one's bytes.
    QString failed;
    int code = 0;
    if (!blank && !CopyWholeFile(path, aside, failed, code)) {
        sayFailure(failed == aside ? GetResText(30737, {aside, SystemErrorText(code)}) : FileFailureText(failed, code));
        return false;
    }
    m_imagePath = path;
    m_replacedImage = std::make_unique<ReplacedFile>(path);
    // an image that could never take the place of the one there is not read at all
    if (const int refused = m_replacedImage->refusal())
        return failImage(GetResText(30737, {path, SystemErrorText(refused)}));
    if (irdaActive()) {
        m_ir->setDumpFile(aside);
        if (!blank || m_ir->CreateDumpFile(ImageSize))
            return true;
        return failImage(GetResText(30737, {aside, SystemErrorText(EIO)}));
    }
    // The file takes its full size at once: a disk without room for it fails the read before it starts.
    m_image = std::make_unique<QFile>(aside);
    if (m_image->open(QIODevice::ReadWrite) && (!blank || writeBlankImage(*m_image, ImageSize))) {
        m_imageBytes = blank ? QByteArray(ImageSize, char(0xFF)) : m_image->readAll();
        if (m_image->error() == QFileDevice::NoError)
            return true;
    }
    return failImage(GetResText(30737, {aside, FileErrorText(*m_image)}));
}

bool uclQmif::failImage(const QString &line)
{
    closeImage(false);
    sayFailure(line);
    return false;
}

void uclQmif::sayFailure(const QString &line)
{
    m_failureReason = line;
    WriteSerialLogLine(line);
}

// A block's bytes in their place in the image; an earlier image shorter than the place grows to it.
void uclQmif::storeBlock(const QByteArray &bytes)
{
    const qint64 end = m_blockStart + BlockSize;
    if (m_imageBytes.size() < end)
        m_imageBytes.append(QByteArray(end - m_imageBytes.size(), '\0'));
    std::copy_n(bytes.constData(), BlockSize, m_imageBytes.data() + m_blockStart);
}

// True when the image read aside is whole, all of it written and in its place.
bool uclQmif::closeImage(bool whole)
{
    QString failure;
    if (m_image) {
        const bool flushed = !whole
            || (m_image->seek(0) && m_image->write(m_imageBytes) == m_imageBytes.size() && m_image->flush());
        const bool written = !whole || (flushed && (m_image->close(), m_image->error() == QFileDevice::NoError));
        if (!written)
            failure = GetResText(30737, {m_image->fileName(), FileErrorText(*m_image)});
        whole = whole && written;
        m_image.reset();
        m_imageBytes = QByteArray();
    }
    bool placed = false;
    if (!m_imagePath.isEmpty()) {
        const QString path = std::exchange(m_imagePath, QString());
        const QString aside = asidePath(path);
        const std::unique_ptr<ReplacedFile> replaced = std::move(m_replacedImage);
        const int code = whole ? replaced->replaceWith(aside) : 0;
        placed = whole && code == 0;
        if (whole && !placed)
            failure = GetResText(30714, {aside, path, SystemErrorText(code)});
        if (!placed)
            QFile::remove(aside);
    }
    // Said once the part file is gone, so that the line is true when it is read.
    if (!failure.isEmpty())
        sayFailure(failure);
    return placed;
}

bool uclQmif::ImageComplete(const QString &FilePath) const
{
    return !m_completeImage.isEmpty() && m_completeImage == FilePath;
}

void uclQmif::resetBlockCapture()
{
    m_blockOffset = m_blockStart;
    m_blockReceived = 0;
    m_blockBytes.clear();
    m_blockCounted = 0;
    m_replyInBlock = false;
    m_lastPiece.invalidate();
    m_pieceGapNs = 0;
    m_blockQuiet->stop();
}

// One block: "EP,R," and the block number; its 256 raw bytes land at block x 256 in the image.
// A block is asked again, up to Retry times, when a reply came in its place, its answer was given
// up at a time-out, or the line may still owe an earlier answer's bytes, which may be among its own
// (then it is taken once two answers agree); before each request the line is let settle, up to
// Retry waits more. After that the walk cannot be made whole. Each try that fails says why in the
// serial log.
void uclQmif::requestBlock(int block)
{
    m_blockStart = qint64(block) * BlockSize;
    m_blockExpected = BlockSize;
    m_ir->setExpectedLength(BlockSize);
    const QByteArray digits = hex4(block);
    int asked = 0, waited = 0;
    QList<QByteArray> unconfirmed;  // answers that may hold an earlier one's bytes, waiting for one alike
    m_blockGivenUp = false;
    for (;;) {
        if (refusedWhenStopped())
            break;
        // A block carries no number: only a line that owes nothing tells whose it is.
        drainLateAnswers();
        if (lateBeyondAsked()) {
            setStatus(StFailed);
            break;
        }
        // why this try took no block, and the line said when it was the last
        std::pair<int, int> reason{30738, 31003};
        QByteArray answer = lateBlock();
        const bool late = !answer.isEmpty();
        bool mayAsk = false;
        if (!late) {
            resetBlockCapture();
            if (!InstrumentThere()) {
                setStatus(StFailed);
                break;
            }
            if (m_cancel) {
                setStatus(StCancelled);
                break;
            }
            mayAsk = m_ledger.blockMayBeAsked();
        }
        if (mayAsk) {
            QElapsedTimer took;
            took.start();
            m_blockGivenUp = false;
            DataSend(BuildFrame("EP,R," + digits, LinkChar::EOT), true);
            setStatus(StBlock);
            WaitWhileStatus(StBlock);
            if (m_status == StDone && !m_replyInBlock) {
                m_answerMs = took.elapsed();
                // over infrared the port writes the block, and no answer given up is waited for
                if (irdaActive())
                    break;
                answer = m_blockBytes.left(BlockSize);
            } else if (m_status != StDone && !m_blockGivenUp) {
                break;
            } else {
                const bool nothingCame = m_blockBytes.isEmpty() && m_blockReceived == 0;
                reason = !m_blockGivenUp ? std::pair{30735, 30734} : nothingCame ? std::pair{30729, 31001} : std::pair{30739, 31002};
            }
        }
        if (!answer.isEmpty()) {
            if (m_ledger.disturbed() || !m_ledger.blockMayStillCome() || unconfirmed.contains(answer)) {
                takeBlock(answer);
                setStatus(StDone);
                break;
            }
            unconfirmed << answer;
            reason = {31000, 31004};
        }
        // a late answer to the try given up already: no try of its own
        if (!late && (mayAsk ? asked++ : waited++) >= m_retry) {
            sayFailure(GetResText(reason.second));
            m_binaryRetry = true;
            setStatus(StFailed);
            break;
        }
        WriteSerialLogLine(GetResText(reason.first));
    }
    if (m_ledger.disturbed() && m_status == StDone)
        setStatus(StFailed);
    emit DumpMessage(QStringLiteral("Get FLASH Image ") + QString::fromLatin1(digits));
    if (m_blocksToRead > 0 && m_status == StDone)
        emit BlocksRead(++m_blocksDone, m_blocksToRead);
}

// The block's answer is in, and no other answer's bytes can be among them.
void uclQmif::takeBlock(const QByteArray &bytes)
{
    if (!m_ledger.disturbed() && m_image)
        storeBlock(bytes);
}

// A block's answer given up at its time-out that came whole after all, with the first mark's answer
// right behind it: those bytes are all the line owed for it. A slow instrument's block is taken so,
// where asking it again would only meet the same delay; empty when none came so.
QByteArray uclQmif::lateBlock()
{
    const bool whole = m_blockGivenUp && !m_replyInBlock && m_lateAnswer.marked && !m_lateAnswer.framed
        && m_blockBytes.size() + m_lateAnswer.bytes.size() == BlockSize && InstrumentThere() && !m_cancel;
    if (!whole)
        return QByteArray();
    m_blockGivenUp = false;
    return m_blockBytes + m_lateAnswer.bytes;
}

// More raw bytes came before the mark's answer than the block given up still owed (the ledger's
// rule 6): the line is disturbed.
bool uclQmif::lateBeyondAsked()
{
    if (!m_blockGivenUp || !m_lateAnswer.marked || m_lateAnswer.framed
        || m_blockBytes.size() + m_lateAnswer.bytes.size() <= BlockSize)
        return false;
    m_ledger.setDisturbed();
    return true;
}

void uclQmif::planBlocks(int toRead)
{
    m_blocksDone = 0;
    m_blocksToRead = toRead;
}

void uclQmif::skipBlocks(int count)
{
    if (m_blocksToRead <= 0 || count <= 0)
        return;
    m_blocksToRead = std::max(m_blocksDone, m_blocksToRead - count);
    emit BlocksRead(m_blocksDone, m_blocksToRead);
}

// A walk that got more blocks than it asked for cannot tell which one is out of place.
bool uclQmif::walkDisturbed()
{
    if (!m_ledger.disturbed())
        return false;
    sayFailure(GetResText(30736));
    m_binaryRetry = true;
    return true;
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
        walkFailed(false);
        return false;
    }
    emit DumpMessage(QStringLiteral("Get FLASH Image"));
    WriteSerialLogLine(GetResText(5569, {generalNow()}));
    m_cancel = false;
    m_binDumpPath = FilePath;
    m_binaryRetry = false;
    m_ledger.beginWalk();  // nothing of an earlier walk counts against this one
    bool ok = sb <= eb;
    planBlocks(std::max(0, eb - sb + 1));
    for (int n = sb; n <= eb; ++n) {
        requestBlock(n);
        holdSerialLogLine([](const QDateTime &at) { return GetResText(5570, {FormatFileDate(at)}); });
        if (m_status != StDone || m_cancel) {
            ok = false;
            break;
        }
    }
    writeHeldLog();
    planBlocks(0);
    // a walk that failed for another reason says so too
    const bool disturbed = walkDisturbed();
    if (walkFailed(closeImage(ok && !disturbed)))
        return false;
    m_completeImage = FilePath;
    return true;
}

bool uclQmif::GetBinDump2(int sb, int eb, int recsize)
{
    m_cancel = false;
    // Called on its own, it reads into the last image and puts that back in place when it ends.
    const bool own = !m_image && !irdaActive();
    if (own && !openImage(m_binDumpPath, false)) {
        walkFailed(false);
        return false;
    }
    if (own)
        m_ledger.beginWalk();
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
                skipBlocks(eb - n);
                break;
            }
        }
    }
    ok = ok && m_status == StDone && !m_cancel;
    if (!own)
        return !walkFailed(ok);
    const bool disturbed = walkDisturbed();
    return !walkFailed(closeImage(ok && !disturbed));
}

int uclQmif::inRecord(qint64 address, int recsize, bool breakOnEmpty)
{
    QByteArray block;
    if (m_image) {
        if (address >= 0 && address < m_imageBytes.size())
            block = m_imageBytes.mid(address, BlockSize);
    } else {
        QFile file(m_imagePath.isEmpty() ? m_binDumpPath : asidePath(m_imagePath));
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
    if (inRecord(qint64(f0) * BlockSize, BlockSize, false) != 2)
        skipBlocks(f1 - f0);
    else if (!GetBinDump2(f0 + 1, f1, BlockSize))
        return false;
    return GetBinDump2(s0, s1, BlockSize);
}

bool uclQmif::GetFastBinDump(const QString &FilePath)
{
    m_cancel = false;
    m_completeImage.clear();
    emit DumpMessage(QStringLiteral("Initialize Local Image"));
    if (!openImage(FilePath, true)) {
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
    m_ledger.beginWalk();  // nothing of an earlier walk counts against this one

    const auto alarmTrends = [this] {
        for (int k = 0; k < 10; ++k) {
            const int a = 256 + 48 * k;
            if (!GetBinDump2(a, a, 0))
                return false;
            if (inRecord(qint64(a) * BlockSize, BlockSize, true) >= 2) {
                if (!GetBinDump2(a + 1, a + 24, 0) || !GetBinDump2(a + 25, a + 47, 16))
                    return false;
            } else {
                skipBlocks(47);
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
    // Every block of every area, as far as the walk may go (power events, alarm trends, interval
    // ring, alarm and trouble events, both history areas, setting changes, snapshot pages); empty
    // parts are taken off as the walk finds them.
    planBlocks(256 + 10 * 48 + 288 + 256 + 256 + 512 + 256 + 224);
    bool ok = true;
    for (const auto &area : areas) {
        ok = area() && !m_cancel;
        if (!ok)
            break;
        WriteSerialLogLine(QStringLiteral("---"));
    }
    planBlocks(0);
    const bool disturbed = walkDisturbed();
    if (walkFailed(closeImage(ok && m_status == StDone && !disturbed)))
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
