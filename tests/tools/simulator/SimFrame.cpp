/*
 * Builds and checks the frames exchanged with the host, and renders raw bytes as readable text for
 * records. Building and parsing share one checksum, taken from STX up to and including ETX, so
 * both must cover the same bytes.
 */
#include "SimFrame.h"

#include <cstdio>

namespace sim {

unsigned frameChecksum(const std::string &bytes)
{
    unsigned total = 0;
    for (unsigned char c : bytes)
        total = (total + c) & 0xFF;
    // The last mask turns 0x100 into 0 when the sum is 0. For an empty text, STX "0001" ETX sums
    // to 0xC6, giving 0x3A.
    return (0x100 - total) & 0xFF;
}

std::string hexUpper(unsigned value, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

std::string makeFrame(const std::string &text, char terminator)
{
    std::string f;
    f += STX;
    f += "0001";
    f += text;
    f += ETX;
    f += hexUpper(frameChecksum(f), 2);
    f += terminator;
    return f;
}

HostFrame parseHostFrame(const std::string &frame)
{
    HostFrame h;
    // Nine bytes is a frame with empty text: STX, four address characters, ETX, two digits,
    // terminator.
    if (frame.size() < 9 || frame[0] != STX)
        return h;
    h.terminator = frame.back();
    const size_t etx = frame.size() - 4;
    if (frame[etx] != ETX)
        return h;
    const std::string digits = frame.substr(etx + 1, 2);
    // Compared as text, so lower-case hex digits are rejected.
    if (digits != hexUpper(frameChecksum(frame.substr(0, etx + 1)), 2))
        return h;
    h.text = frame.substr(5, etx - 5);
    h.valid = true;
    return h;
}

std::string printable(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        switch (c) {
        case STX: out += "[STX]"; break;
        case ETX: out += "[ETX]"; break;
        case EOT: out += "[EOT]"; break;
        case ACK: out += "[ACK]"; break;
        case NAK: out += "[NAK]"; break;
        case ETB: out += "[ETB]"; break;
        default:
            if (c < 32 || c > 126)
                out += "[" + hexUpper(c, 2) + "]";
            else
                out += char(c);
        }
    }
    return out;
}

}  // namespace sim
