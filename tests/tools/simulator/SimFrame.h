#pragma once
#include <string>

// The instrument's side of the framing: STX "0001" text ETX two hex checksum digits, terminator.
namespace sim {
constexpr char STX = 2, ETX = 3, EOT = 4, ACK = 6, NAK = 21, ETB = 23;

// (256 - sum of the bytes mod 256) mod 256
unsigned frameChecksum(const std::string &bytes);
std::string makeFrame(const std::string &text, char terminator);

struct HostFrame {
    bool valid = false;     // STX at the start, ETX before two hex digits matching the checksum
    std::string text;       // between the address and the ETX, e.g. "EP,R,000A"
    char terminator = 0;
};
HostFrame parseHostFrame(const std::string &frame);
// Control characters as [STX], [ETX], [EOT], [ACK], [NAK], [ETB], others as [hh].
std::string printable(const std::string &bytes);
std::string hexUpper(unsigned value, int digits);
}  // namespace sim
