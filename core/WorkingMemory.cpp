#include "core/WorkingMemory.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr std::size_t kReserve = std::size_t(64) << 20;  // about what a table of 54,000 rows takes
constexpr std::size_t kPiece = std::size_t(64) << 10;    // below the size the allocator maps on its own
}  // namespace

void ReserveWorkingMemory()
{
    // Freed memory stays with the process, and the heap grows in large steps.
    mallopt(M_TRIM_THRESHOLD, int(4 * kReserve));
    mallopt(M_TOP_PAD, int(kReserve / 4));
    // A stored text of megabytes is read into buffers as large, again on every read: from the heap
    // they are used again, where pages mapped for each would be handed back and faulted in anew.
    // The largest threshold the allocator takes.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    std::vector<void *> pieces;
    pieces.reserve(kReserve / kPiece);
    for (std::size_t taken = 0; taken < kReserve; taken += kPiece) {
        void *piece = std::malloc(kPiece);
        if (!piece)
            break;
        std::memset(piece, 0, kPiece);  // the pages are mapped now, not during a fill
        pieces.push_back(piece);
    }
    for (void *piece : pieces)
        std::free(piece);
}
