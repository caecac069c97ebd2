#pragma once
#include <functional>

// Long work on the main thread (the store of a download's logs) lets the windows paint now and then:
// whoever shows that work installs a pump for its length, and the work calls step() between its
// parts. Without a pump, step() does nothing.
namespace WorkPump {
// Installs pump (an empty one removes it) and returns the one it replaces.
std::function<void()> install(std::function<void()> pump);
// Runs the pump when it last ran longer ago than a frame or two.
void step();
}  // namespace WorkPump
