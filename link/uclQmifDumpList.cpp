// The EF memory dump list "DumpEF.dat": "EF,R," blocks of 128 bytes, listed 16 bytes a line in
// groups of 16 lines.
#include "link/uclQmif.h"

#include "core/Cp1252.h"
#include "core/FileErrorText.h"
#include "core/ReplacedFile.h"
#include "core/ResourceStrings.h"
#include "core/SaveTarget.h"

#include <QElapsedTimer>
#include <QFile>

namespace {
QString hex6(qint32 address)
{
    return QString::number(quint32(address), 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

QString elapsedText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void writeLine(QFile &file, const QString &text)
{
    file.write(EncodeCp1252(text) + "\r\n");
}

// One line of 16 bytes given as 32 hex digits: address, the bytes in hex, then as characters.
QString dumpLine(qint32 address, const QByteArray &digits)
{
    QString hex, ascii;
    for (int i = 0; i < 16; ++i) {
        const QByteArray pair = digits.mid(2 * i, 2).toUpper();
        bool ok = false;
        const int value = pair.toInt(&ok, 16);
        hex += QString::fromLatin1(pair) + QLatin1Char(' ');
        if (i == 7)
            hex += QLatin1Char(' ');
        ascii += ok && value >= 32 && value <= 126 ? QChar(value) : QLatin1Char('.');
    }
    return hex6(address) + QLatin1Char(' ') + hex + QStringLiteral("  ") + ascii;
}
}  // namespace

// The serial log's start and end lines of the list are its caller's, which writes both once.
bool uclQmif::GetRomDump2(const QString &FileNames)
{
    QElapsedTimer started;
    started.start();
    m_failureReason.clear();
    // The list is written beside its place and put there when all of it is on the disk: an earlier
    // list there takes it with all it had; through a link, the link's target does, the link stays.
    const QString target = SaveTarget(FileNames);
    const QString aside = target + QStringLiteral(".part");
    ReplacedFile replaced(target);
    QFile::remove(aside);
    m_dumpList = std::make_unique<QFile>(aside);
    const auto failed = [this, &FileNames](const QString &reason) {
        sayFailure(GetResText(30737, {FileNames, reason}));
    };
    const int refused = replaced.refusal();
    if (refused || !m_dumpList->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        failed(refused ? SystemErrorText(refused) : FileErrorText(*m_dumpList));
        m_dumpList.reset();
        setStatus(StIdleAfterFailure);
        return false;
    }
    writeLine(*m_dumpList, QStringLiteral(";\tQM-7T Data Logger Program"));
    writeLine(*m_dumpList, QStringLiteral(";\tFlush ROM Dump (EF) List ") + generalNow());
    writeLine(*m_dumpList, QStringLiteral(";\tEF memory, 16 bytes a line: address, bytes in hex, bytes as characters"));
    writeLine(*m_dumpList, QString());
    m_dumpLineCount = 0;
    m_dumpLines.fill(QByteArray());
    m_dumpAddress.fill(0);
    m_dumpDigits.clear();
    m_dumpReplyLines = 0;
    m_cancel = false;

    bool complete = true;
    for (int b = 0; b <= 255; ++b) {
        // a disk that takes no more ends the walk: the list is not kept
        if (!Transact("EF,R," + QByteArray::number(b, 16).toUpper().rightJustified(4, '0'), StWaitRead) || m_cancel
            || m_dumpList->error() != QFileDevice::NoError) {
            complete = false;
            break;
        }
    }
    if (m_dumpLineCount != 0) {
        for (int i = m_dumpLineCount; i < 16; ++i) {
            m_dumpLines[size_t(i)] = QByteArray(32, 'F');
            m_dumpAddress[size_t(i)] = m_dumpAddress[size_t(i - 1)] + 16;
        }
        PrintDumpGroup();
        m_dumpLineCount = 0;
    }
    writeLine(*m_dumpList, QString());
    writeLine(*m_dumpList, QStringLiteral(";\tTotal Download Time = ") + elapsedText(started.elapsed()));
    const bool written = m_dumpList->flush() && (m_dumpList->close(), m_dumpList->error() == QFile::NoError);
    const int code = written ? replaced.replaceWith(aside) : 0;
    const bool placed = written && code == 0;
    if (!placed) {
        failed(written ? SystemErrorText(code) : FileErrorText(*m_dumpList));
        // a list the disk took only part of is dropped: the earlier one stays
        m_dumpList->close();
        QFile::remove(aside);
    }
    m_dumpList.reset();
    if (complete && placed && m_status == StDone)
        return true;
    setStatus(StIdleAfterFailure);
    return false;
}

void uclQmif::PrintDumpGroup()
{
    if (m_dumpList) {
        writeLine(*m_dumpList, QStringLiteral("Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   "));
        writeLine(*m_dumpList, QString(74, QLatin1Char('-')));
        for (size_t i = 0; i < 16; ++i)
            writeLine(*m_dumpList, dumpLine(m_dumpAddress[i], m_dumpLines[i]));
        writeLine(*m_dumpList, QString());
    }
    emit DumpMessage(QStringLiteral("Get Dump ") + hex6(m_dumpAddress[0]) + QLatin1Char('-') + hex6(m_dumpAddress[15] + 15));
}

// "EF,R": field 0 the block number in hex (128 bytes a block), field 1 the bytes as hex digits,
// cut into lines of 32 digits. A reply may come in frames linked by ETB, each with the block number
// and its share of the digits: the lines and their addresses run on across the frames, and only
// the reply's last frame fills its last line up with "F".
bool uclQmif::DecodeMemoryList(const ReplyFrame &reply)
{
    QList<QByteArray> fields;
    for (const QByteArray &f : reply.data.split(',')) {
        if (!f.isEmpty())
            fields.append(f);
    }
    const std::optional<qint64> block = ReplyFields::hex32Selector(QString::fromLatin1(fields.value(0)));
    const bool lastFrame = !m_lastReceived.endsWith(LinkChar::ETB);
    m_dumpDigits += fields.value(1);
    if (lastFrame && m_dumpDigits.size() % 32 != 0)
        m_dumpDigits.append(QByteArray(32 - m_dumpDigits.size() % 32, 'F'));
    while (m_dumpDigits.size() >= 32) {
        m_dumpLines[size_t(m_dumpLineCount)] = m_dumpDigits.left(32);
        m_dumpDigits.remove(0, 32);
        if (!block)
            break;  // the address cannot be formed: the line stays, the reply is taken
        m_dumpAddress[size_t(m_dumpLineCount)] = qint32(*block * 128 + 16 * m_dumpReplyLines++);
        if (++m_dumpLineCount > 15) {
            PrintDumpGroup();
            m_dumpLineCount = 0;
        }
    }
    if (lastFrame || !block) {
        m_dumpDigits.clear();
        m_dumpReplyLines = 0;
    }
    return true;
}
