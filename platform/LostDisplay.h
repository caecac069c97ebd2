#pragma once
#include <functional>

// When the connection to the display breaks (the X server ended, the session is gone), Qt's X11
// layer ends the process with exit() from within the event loop: no window closes and nothing after
// the loop runs. The work given here still runs then, on that thread, before the process ends; it
// must need no display. Set for as long as the object lives (one at a time).
class LostDisplay {
public:
    explicit LostDisplay(std::function<void()> lastWork);
    ~LostDisplay();
    LostDisplay(const LostDisplay &) = delete;
    LostDisplay &operator=(const LostDisplay &) = delete;
};
