#include "platform/LostDisplay.h"

#include <cstdlib>
#include <utility>

namespace {
std::function<void()> g_lastWork;

// After a normal end the work is no longer set.
void runLastWork()
{
    if (g_lastWork)
        g_lastWork();
}
}  // namespace

LostDisplay::LostDisplay(std::function<void()> lastWork)
{
    static const bool registered = std::atexit(runLastWork) == 0;
    if (registered)
        g_lastWork = std::move(lastWork);
}

LostDisplay::~LostDisplay()
{
    g_lastWork = nullptr;
}
