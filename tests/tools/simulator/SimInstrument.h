#pragma once
#include <string>
#include <vector>

// What the simulated instrument holds. Command handlers read and change it; add members here as
// the simulator learns more commands.
namespace sim {
struct Instrument {
    std::string model = "QM-7T";
    std::vector<unsigned char> image;   // 1 MB flash memory served by "EP,R,"
    std::vector<unsigned char> afterClear; // the memory once a data clear is done
    std::vector<unsigned char> efMemory; // 32 KB served by "EF,R," in 128-byte blocks
    int efFrames = 1;                     // blocks ("EF,R," frames) per "EF,R," reply

    // image from a file (missing or short: the rest reads 0xFF); EF memory from a file or a pattern
    bool loadImage(const std::string &path);
    // what the instrument holds once a data clear is done: erased, or (a file) what it logged since
    bool loadAfterClear(const std::string &path);
    bool loadEf(const std::string &path);
};
}  // namespace sim
