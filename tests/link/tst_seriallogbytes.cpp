// Whatever bytes the line brings, each line of the serial log is one line of printable ASCII in which
// every other byte stands by its name in brackets, and each byte received can be read back from it.
// The instrument is played by the test on a pseudo-terminal, so that its answers may hold any byte.
#include "core/Globals.h"
#include "instrument/clsInstrument.h"
#include "link/LinkFrames.h"
#include "link/uclQmif.h"
#include "platform/ports/UsbPortFinder.h"
#include "support/SimulatedLink.h"

#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <optional>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
// The names the log gives bytes that are no printable ASCII.
const QHash<QByteArray, char> kNames = {{"STX", 2}, {"ETX", 3},  {"EOT", 4},  {"ENQ", 5},  {"ACK", 6},  {"LF", 10},
                                        {"CR", 13}, {"NAK", 21}, {"ETB", 23}, {"SUB", 26}, {"ESC", 27}};

// The bytes a logged text stands for; none when it holds a byte outside printable ASCII. A '['
// that opens no name stands for itself.
std::optional<QByteArray> bytesOf(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        if (c < 0x20 || c > 0x7E)
            return std::nullopt;
        if (c != '[') {
            out += char(c);
            continue;
        }
        const qsizetype close = text.indexOf(']', i);
        const QByteArray name = close < 0 ? QByteArray() : text.mid(i + 1, close - i - 1);
        bool hex = false;
        const int code = name.size() == 2 ? name.toInt(&hex, 16) : -1;
        if (kNames.contains(name)) {
            out += kNames.value(name);
        } else if (hex && name == name.toUpper()) {
            out += char(code);
        } else {
            out += '[';
            continue;
        }
        i = close;
    }
    return out;
}

// An instrument on a pseudo-terminal: it answers connect polls with its model, and each other
// request with the next answer queued for it (nothing when none is queued). Bytes set aside for the
// next connect poll go out before its answer, as a late answer does.
class LinePeer {
public:
    LinePeer()
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios raw{};
        ::tcgetattr(m_slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(m_slave, TCSANOW, &raw);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        port = UsbPortFinder::registerDevice(QString::fromLocal8Bit(name));
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readRequests(); });
    }
    ~LinePeer()
    {
        m_notifier.reset();
        ::close(m_master);
        ::close(m_slave);
    }

    int port = 0;
    QList<QByteArray> answers;
    QByteArray beforeNextPoll;
    QList<QByteArray> sent;  // every answer but the connect poll's, as written

private:
    void readRequests()
    {
        char buf[512];
        for (ssize_t n; (n = ::read(m_master, buf, sizeof buf)) > 0;)
            m_in.append(buf, n);
        for (qsizetype end; (end = endOfFrame()) >= 0;) {
            const QByteArray request = m_in.left(end + 1);
            m_in.remove(0, end + 1);
            if (request.mid(5, 4) == "RC,R") {
                write(std::exchange(beforeNextPoll, QByteArray()));
                write(BuildFrame("RC,R,QM-7T", LinkChar::EOT), false);
            } else if (!answers.isEmpty()) {
                write(answers.takeFirst());
            }
        }
    }
    qsizetype endOfFrame() const
    {
        const qsizetype eot = m_in.indexOf(LinkChar::EOT);
        const qsizetype etb = m_in.indexOf(LinkChar::ETB);
        return eot < 0 ? etb : etb < 0 ? eot : std::min(eot, etb);
    }
    void write(const QByteArray &bytes, bool keep = true)
    {
        if (bytes.isEmpty())
            return;
        if (keep)
            sent << bytes;
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QByteArray m_in;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

QByteArray logFile()
{
    QFile f(QDir(gStartFolder).filePath(QStringLiteral("SerialLog.log")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every line of the log, CR LF apart, is printable ASCII; each received frame's line reads back as
// bytes, which are returned in order.
QList<QByteArray> receivedLines(const QByteArray &log)
{
    QList<QByteArray> frames;
    for (qsizetype from = 0, end; from < log.size(); from = end + 2) {
        end = log.indexOf("\r\n", from);
        if (end < 0)
            end = log.size();
        const QByteArray text = log.mid(from, end - from);
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                qWarning("%s", text.toPercentEncoding().constData());
                return {};
            }
        const qsizetype at = text.indexOf(" < ");
        if (at == 9) {
            const auto bytes = bytesOf(text.mid(at + 3));
            if (!bytes) {
                qWarning("unreadable: %s", text.constData());
                return {};
            }
            frames << *bytes;
        }
    }
    return frames;
}
}  // namespace

class tst_seriallogbytes : public QObject {
    Q_OBJECT
private slots:
    void everyByteReadsBackFromItsLine();
    void receivedFieldInALogLine();
};

// Each of the bytes 0 to 255 comes in a frame the link takes, in an answer to another command, in
// one whose checksum is spoilt, and in an answer that comes after its request was given up.
void tst_seriallogbytes::everyByteReadsBackFromItsLine()
{
    QTemporaryDir dir;
    gStartFolder = dir.path();
    LinePeer peer;
    uclQmif link;
    QVERIFY(SimulatedLink::openOn(link, peer.port, true, 1, 5));
    clsInstrument inst;
    // the terminators end the frames that hold the other bytes
    QByteArray inside;
    for (int b = 0; b < 256; ++b)
        if (b != LinkChar::EOT && b != LinkChar::ETB)
            inside += char(b);
    for (qsizetype from = 0; from < inside.size(); from += 64) {
        const QByteArray chunk = inside.mid(from, 64);
        peer.answers = {BuildFrame("IN,R," + chunk, LinkChar::EOT)};
        link.GetInstPart("IN,R,", &inst);
        QByteArray spoilt = BuildFrame("IN,R," + chunk, LinkChar::EOT);
        spoilt[spoilt.size() - 2] = spoilt.at(spoilt.size() - 2) == '0' ? '1' : '0';
        peer.answers = {BuildFrame("XS,R," + chunk, LinkChar::EOT), spoilt};
        link.GetInstPart("IN,R,", &inst);
        peer.answers.clear();
        QVERIFY(!link.GetInstPart("IN,R,", &inst));
        // among late bytes a frame begins at its last STX
        peer.beforeNextPoll = BuildFrame("IN,R," + QByteArray(chunk).replace(LinkChar::STX, ""), LinkChar::ETB);
    }
    peer.answers = {BuildFrame("IN,R,QM7T-0001", LinkChar::EOT)};
    QVERIFY(link.GetInstPart("IN,R,", &inst));
    QVERIFY(peer.beforeNextPoll.isEmpty());

    const QByteArray log = logFile();
    const QList<QByteArray> lines = receivedLines(log);
    QVERIFY2(!lines.isEmpty(), log.constData());
    QSet<char> seen;
    for (const QByteArray &answer : std::as_const(peer.sent)) {
        const auto logged = std::find_if(lines.begin(), lines.end(),
                                         [&answer](const QByteArray &line) { return line.startsWith(answer); });
        QVERIFY2(logged != lines.end(), answer.toPercentEncoding().constData());
        for (const char c : answer)
            seen.insert(c);
    }
    QCOMPARE(seen.size(), 256);
    QVERIFY(log.contains(" (a late answer: dropped)"));
    QVERIFY(log.contains("<<< Reply to another command >>>"));
    QVERIFY(log.contains("<<< Check SUM error >>>"));
}

// A field of a reply that the decoder refuses is named in its line as the line's bytes are.
void tst_seriallogbytes::receivedFieldInALogLine()
{
    QTemporaryDir dir;
    gStartFolder = dir.path();
    LinePeer peer;
    uclQmif link;
    QVERIFY(SimulatedLink::openOn(link, peer.port, true, 1, 5));
    clsInstrument inst;
    // the decoder keeps the bytes 32 to 127 of a reply: twelve of them make a clock field
    peer.answers = {BuildFrame("HC,R,\x7F[STX]\xFF" "LFabcd", LinkChar::EOT)};
    link.GetInstPart("HC,R,", &inst);
    const QByteArray log = logFile();
    QVERIFY2(!receivedLines(log).isEmpty(), log.constData());
    QVERIFY2(log.contains("<<< improper date at HC >>> [7F][STX]LFabcd"), log.constData());
}

QTEST_GUILESS_MAIN(tst_seriallogbytes)
#include "tst_seriallogbytes.moc"
