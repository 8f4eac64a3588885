#pragma once

// The program's one loop: wait for input or the next frame, hand input to
// the player, bring the player's clock up to the wall clock (FramePacer),
// draw what changed. Between frames the program sleeps in SDL's event wait;
// while the player is idle it sleeps until input or posted work comes, with
// no timeout, so a game at rest costs nothing, and tells the audio output,
// which may then close the sound card.

#include "platform/FramePacer.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/LaunchTrace.h"
#include "platform/sdl/PointerInput.h"
#include "platform/sdl/StageClock.h"
#include "platform/sdl/Window.h"
#include "render/Renderer.h"
#include "runtime/Player.h"

namespace platform {

class RunLoop {
public:
    // Call once the player has started: its time 0 is now. Work posted to
    // the player wakes the loop from then on until the loop is destroyed.
    RunLoop(rt::Player& player, Window& window, render::Renderer& renderer, AudioOutput& audio);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Returns when the window is closed or the process is asked to quit
    // (SIGINT and SIGTERM arrive as SDL_QUIT).
    void run();

private:
    // False on quit.
    bool handle(const SDL_Event& event);

    rt::Player& player_;
    Window& window_;
    render::Renderer& renderer_;
    AudioOutput& audio_;
    PointerInput input_;
    StageClock clock_;
    FramePacer pacer_;
    Uint32 wakeEvent_; // pushed when work is posted to the player
    LaunchTrace trace_;
};

} // namespace platform
