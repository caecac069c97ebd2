#pragma once
#include <QByteArray>
#include <QString>

// The protocol's framing: STX "0001" command ETX checksum terminator. Frames are single-byte text.
namespace LinkChar {
inline constexpr char STX = 2;
inline constexpr char ETX = 3;
inline constexpr char EOT = 4;
inline constexpr char ENQ = 5;
inline constexpr char ACK = 6;
inline constexpr char LF = 10;
inline constexpr char CR = 13;
inline constexpr char NAK = 21;
inline constexpr char ETB = 23;
inline constexpr char SUB = 26;
inline constexpr char ESC = 27;
}  // namespace LinkChar

// Low byte of the two's complement of the sum of the text's bytes.
int ReplyCheckSum(const QByteArray &text);
QByteArray BuildFrame(const QByteArray &command, char terminator);
// Keeps only the characters of code 32 to 127.
QByteArray StripControlChars(const QByteArray &text);
// Bytes of the line as the logs show them, one line whatever they hold: printable ASCII as itself,
// every other byte (and '[') by its name in brackets: "[STX]", "[LF]", "[CR]", "[07]", "[FF]", "[5B]".
QString PrintableFrame(const QByteArray &frame);
// Single-byte text that came from the instrument (a field of a reply, a line of its memory) the same way.
QString PrintableText(const QString &text);
// The smallest of the positions that is not 0; 0 when all are 0.
int FirstTerminatorPos(int a, int b, int c);
// The code and type part an acknowledgement repeats: "EF,R," of the last frame sent, or seven
// characters when that frame holds "IH".
QByteArray AckCommandPart(const QByteArray &lastFrame);

// A reply frame taken apart: the frame-level checks and the cut into code and data.
struct ReplyFrame {
    enum Check { Accepted, ChecksumError, FormatError, Unreadable };
    Check check = Unreadable;
    char firstData = 0;   // the character after the code and its separator, as received
    QByteArray code;      // e.g. "RC,R"
    QByteArray data;      // after the code and its separator; CRs turned into commas
};
// Checks the checksum (digits before the terminator) and the minimum length of 15, then cuts.
ReplyFrame ParseReplyFrame(const QByteArray &frame);
