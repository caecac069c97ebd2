#pragma once
#include <functional>

// When the connection to the display breaks (the X server ended, the session is gone), Qt's X11
// layer says so ("The X11 connection broke") and ends the process with exit() from within the event
// loop: no window closes and nothing after the loop runs. The work given here runs as that is said,
// on the user-interface thread, while everything still stands; it must need no display. Set for as
// long as the object lives (one at a time).
class LostDisplay {
public:
    explicit LostDisplay(std::function<void()> lastWork);
    ~LostDisplay();
    LostDisplay(const LostDisplay &) = delete;
    LostDisplay &operator=(const LostDisplay &) = delete;
};
