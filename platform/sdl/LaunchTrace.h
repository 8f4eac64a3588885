#pragma once

// With QUINDORRA_TRACE_LAUNCH set, the program notes on standard error when
// its window is mapped and when the main timeline shows a new frame on the
// screen, in microseconds of the real-time clock, so that bench/launch-compare
// can set the launch beside the SDL floor's. Otherwise it does nothing.

namespace platform {

class LaunchTrace {
public:
    LaunchTrace();
    void mapped() const;
    // After each present; notes only a frame other than the last one noted.
    void presented(int mainFrame);

private:
    bool on_;
    int noted_ = 0;
};

} // namespace platform
