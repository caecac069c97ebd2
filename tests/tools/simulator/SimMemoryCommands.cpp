// "EP,R,nnnn": 256 raw bytes of the flash image; "EF,R,nnnn": 128 bytes of EF memory as hex.
#include "SimCommands.h"
#include "SimFrame.h"
#include "SimInstrumentState.h"

#include <cstdlib>

namespace sim {

namespace {
bool hexNumber(const std::string &text, unsigned &value)
{
    if (text.empty() || text.size() > 8)
        return false;
    char *end = nullptr;
    value = unsigned(std::strtoul(text.c_str(), &end, 16));
    return end && *end == 0;
}

std::string hexBytes(const unsigned char *bytes, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += hexUpper(bytes[i], 2);
    return out;
}
}  // namespace

static const SimCommand flashBlock("EP,R", [](Instrument &instrument, const std::string &, const std::string &params) {
    Reply r;
    unsigned block = 0;
    if (hexNumber(params, block) && (block + 1) * 256 <= instrument.image.size())
        r.raw.assign(reinterpret_cast<const char *>(&instrument.image[block * 256]), 256);
    return r;
});

// One block of 128 bytes; with efFrames > 1 it comes as that many frames, each carrying the block
// number and its share of the digits.
static const SimCommand efBlock("EF,R", [](Instrument &instrument, const std::string &, const std::string &params) {
    if (state().has("EF," + params))
        return Reply{{"EF,R," + state().get("EF," + params)}, {}};
    Reply r;
    unsigned block = 0;
    if (!hexNumber(params, block) || (block + 1) * 128 > instrument.efMemory.size())
        return r;
    const int frames = instrument.efFrames < 1 ? 1 : instrument.efFrames;
    const size_t share = 128 / size_t(frames);
    for (int f = 0; f < frames; ++f) {
        const size_t from = size_t(f) * share;
        const size_t count = f == frames - 1 ? 128 - from : share;
        r.blocks.push_back("EF,R," + hexUpper(block, 4) + "," + hexBytes(&instrument.efMemory[block * 128 + from], count));
    }
    return r;
});

}  // namespace sim
