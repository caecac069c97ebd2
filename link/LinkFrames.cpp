/*
 * Builds outgoing frames, takes received ones apart and renders raw bytes for the logs.
 * ReplyCheckSum serves both directions: BuildFrame appends its result as two hex digits, and
 * ParseReplyFrame computes it again over the bytes in front of those digits. The functions keep no
 * state between calls, so they may be called in any order.
 */
#include "link/LinkFrames.h"

#include "core/Cp1252.h"

int ReplyCheckSum(const QByteArray &text)
{
    unsigned sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c);
    // The outer remainder turns 256 into 0 when the sum is a multiple of 256, so the result fits
    // two hex digits.
    return int((256 - (sum % 256)) % 256);
}

QByteArray BuildFrame(const QByteArray &command, char terminator)
{
    QByteArray frame;
    frame.reserve(command.size() + 9);
    frame.append(LinkChar::STX).append("0001").append(command).append(LinkChar::ETX);
    // The checksum covers STX to ETX, so it is taken before its own digits are appended. For
    // "IN,R," the bytes sum to 519, 519 % 256 is 7, and 256 - 7 gives "F9".
    frame.append(QByteArray::number(ReplyCheckSum(frame), 16).toUpper().rightJustified(2, '0'));
    frame.append(terminator);
    return frame;
}

QByteArray StripControlChars(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 127)
            out.append(c);
    }
    return out;
}

QString PrintableFrame(const QByteArray &frame)
{
    QString out;
    out.reserve(frame.size() + 16);
    for (const char c : frame) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            out += QLatin1Char(c);
            continue;
        }
        switch (c) {
        case LinkChar::STX: out += QLatin1String("[STX]"); break;
        case LinkChar::ETX: out += QLatin1String("[ETX]"); break;
        case LinkChar::EOT: out += QLatin1String("[EOT]"); break;
        case LinkChar::ENQ: out += QLatin1String("[ENQ]"); break;
        case LinkChar::ACK: out += QLatin1String("[ACK]"); break;
        case LinkChar::LF: out += QLatin1String("[LF]"); break;
        case LinkChar::CR: out += QLatin1String("[CR]"); break;
        case LinkChar::NAK: out += QLatin1String("[NAK]"); break;
        case LinkChar::ETB: out += QLatin1String("[ETB]"); break;
        case LinkChar::SUB: out += QLatin1String("[SUB]"); break;
        case LinkChar::ESC: out += QLatin1String("[ESC]"); break;
        // The width of 2 keeps a leading zero, and upper-casing makes byte 127 "[7F]".
        default: out += QStringLiteral("[%1]").arg(u, 2, 16, QLatin1Char('0')).toUpper(); break;
        }
    }
    return out;
}

QString PrintableText(const QString &text)
{
    return PrintableFrame(EncodeCp1252(text));
}

int FirstTerminatorPos(int a, int b, int c)
{
    int best = 0;
    // Zero stands for "not found", so it must not win as the smallest: (0, 12, 7) gives 12, then
    // 7.
    for (const int v : {a, b, c}) {
        if (v != 0 && (best == 0 || v < best))
            best = v;
    }
    return best;
}

QByteArray AckCommandPart(const QByteArray &lastFrame)
{
    // The first five bytes, STX and "0001", are skipped. "IH" counts wherever it stands in the
    // frame.
    return lastFrame.mid(5, lastFrame.contains("IH") ? 7 : 5);
}

namespace {
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
}  // namespace

ReplyFrame ParseReplyFrame(const QByteArray &frame)
{
    ReplyFrame r;
    const qsizetype n = frame.size();
    if (n < 3)
        return r;
    // The last three bytes are the two checksum digits and the terminator; a shorter frame or a
    // non-hex digit leaves the reply Unreadable.
    const int hi = hexDigit(frame.at(n - 3));
    const int lo = hexDigit(frame.at(n - 2));
    if (hi < 0 || lo < 0)
        return r;
    if (ReplyCheckSum(frame.left(n - 3)) != hi * 16 + lo) {
        r.check = ReplyFrame::ChecksumError;
        return r;
    }
    // Tested after the checksum, so a short frame with a wrong checksum reports ChecksumError, not
    // FormatError.
    if (n < 15) {
        r.check = ReplyFrame::FormatError;
        return r;
    }
    r.check = ReplyFrame::Accepted;
    // Read from the raw frame, because an ACK or SUB here is a control character that the
    // stripping below removes.
    r.firstData = frame.at(10);
    QByteArray text = frame;
    // This must come before the stripping, which would drop the CRs and run neighbouring fields
    // together.
    text.replace(LinkChar::CR, ',');
    text = StripControlChars(text);
    // Once stripped, "0001IN,R,AB7C" has 13 characters; 7 of them from position 4 give "IN,R,AB",
    // which is cut into code "IN,R" and data "AB".
    text = text.mid(4, text.size() - 6);  // without the address and the checksum digits
    r.code = text.left(4);
    r.data = text.mid(5);
    return r;
}
