#include "core/ShareOut.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {
struct Chunks {
    explicit Chunks(int count, const std::function<void(int)> &work) : count(count), work(&work) {}
    const int count;
    // read only after a chunk was taken, which the caller waits for: valid while it is used
    const std::function<void(int)> *work;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

void takeChunks(Chunks &c)
{
    for (int i = c.next.fetch_add(1, std::memory_order_relaxed); i < c.count;
         i = c.next.fetch_add(1, std::memory_order_relaxed)) {
        (*c.work)(i);
        if (c.done.fetch_add(1, std::memory_order_acq_rel) + 1 == c.count)
            c.done.notify_all();
    }
}
}  // namespace

void ShareOut(int chunks, const std::function<void(int)> &work)
{
    if (chunks <= 0)
        return;
    const int helpers = std::min(chunks, QThread::idealThreadCount()) - 1;
    if (helpers <= 0) {
        for (int i = 0; i < chunks; ++i)
            work(i);
        return;
    }
    // a helper that wakes after the last chunk was taken finds none and touches nothing else
    const auto shared = std::make_shared<Chunks>(chunks, work);
    QThreadPool *pool = QThreadPool::globalInstance();
    for (int h = 0; h < helpers; ++h)
        pool->start([shared] { takeChunks(*shared); });
    takeChunks(*shared);
    for (int done = shared->done.load(std::memory_order_acquire); done < chunks;
         done = shared->done.load(std::memory_order_acquire))
        shared->done.wait(done, std::memory_order_acquire);
}

int ShareOutChunks()
{
    return 2 * std::max(1, QThread::idealThreadCount());
}
