#pragma once
#include <functional>

// Runs work(0) to work(chunks - 1), each once, on this thread and on idle threads of the global
// pool, and returns once every one has run. This thread takes each chunk that no other has begun:
// on a busy machine, where the pool's threads wake late, the work costs about what it would here
// alone. The chunks must touch no memory another chunk writes.
void ShareOut(int chunks, const std::function<void(int)> &work);

// How many chunks a piece of work that grows with the picture is cut into: a few for each thread
// the machine runs at once, so that the chunks of a thread that starts late go to the others.
int ShareOutChunks();
