#pragma once

// SDL for the program's lifetime: everything else made with it goes first.
// Starts only the display; the sound starts with its device (AudioOutput).

namespace platform {

class SdlSession {
public:
    // Throws SdlError when there is no display.
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

} // namespace platform
