/*
 * Fills the instrument's memories before they are served: each loader first sets the full size and
 * a default content, then lays a file over its start. An empty path keeps the defaults and counts
 * as success.
 */
#include "SimInstrument.h"

#include <fstream>
#include <iterator>

namespace sim {

namespace {
bool loadInto(const std::string &path, std::vector<unsigned char> &into)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bytes beyond the memory's size are ignored, so its size never changes.
    for (size_t i = 0; i < bytes.size() && i < into.size(); ++i)
        into[i] = bytes[i];
    return true;
}
}  // namespace

bool Instrument::loadImage(const std::string &path)
{
    image.assign(0x100000, 0xFF);
    return path.empty() || loadInto(path, image);
}

bool Instrument::loadAfterClear(const std::string &path)
{
    afterClear.assign(0x100000, 0xFF);
    return path.empty() || loadInto(path, afterClear);
}

bool Instrument::loadEf(const std::string &path)
{
    efMemory.resize(0x8000);
    // Adding i / 256 makes neighbouring 256-byte pages differ: byte 0 is 0, byte 256 is 1.
    for (size_t i = 0; i < efMemory.size(); ++i)
        efMemory[i] = static_cast<unsigned char>((i * 7 + i / 256) & 0xFF);
    return path.empty() || loadInto(path, efMemory);
}

}  // namespace sim
