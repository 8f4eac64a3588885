#pragma once

// SDL for the program's lifetime: everything else made with it goes first.
// Starts only the display; the sound starts with its device (AudioOutput).

namespace platform {

class SdlSession {
public:
    // Throws when there is no display to show the game on: none that SDL
    // can open, or only one that draws nowhere and SDL_VIDEODRIVER did not
    // ask for it. The message names DISPLAY and WAYLAND_DISPLAY.
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;

    // Whether the program was asked to end (SIGTERM, SIGINT) before the run
    // loop takes its events; the event stays for the loop.
    bool quitRequested();

    SdlSession& operator=(const SdlSession&) = delete;
};

} // namespace platform
