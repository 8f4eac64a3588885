#pragma once

// The program's one loop: wait for input or the next frame, hand input to
// the player, bring the player's clock up to the wall clock, draw what
// changed. Between frames the program sleeps in SDL_WaitEventTimeout, so a
// game at rest costs next to nothing.
//
// Stalls: when the loop comes back more than 250 ms late (a suspended
// process, a slow disk, a debugger), the whole delay is treated as a pause
// (Player::skipTo) and the game carries on from where it was, instead of
// replaying a burst of frames and timer ticks that would cut animations
// short. Lateness up to 250 ms (at most 6 frames) is caught up frame by
// frame, so ordinary jitter costs no time.

#include "platform/sdl/LaunchTrace.h"
#include "platform/sdl/PointerInput.h"
#include "platform/sdl/StageClock.h"
#include "platform/sdl/Window.h"
#include "render/Renderer.h"
#include "runtime/Player.h"

namespace platform {

class RunLoop {
public:
    // Call once the player has started: its time 0 is now.
    RunLoop(rt::Player& player, Window& window, render::Renderer& renderer);

    // Returns when the window is closed or the process is asked to quit
    // (SIGINT and SIGTERM arrive as SDL_QUIT).
    void run();

private:
    // False on quit.
    bool handle(const SDL_Event& event);
    void catchUp();
    // Milliseconds until the next frame or timer tick is due.
    int msToNextDue() const;

    rt::Player& player_;
    Window& window_;
    render::Renderer& renderer_;
    PointerInput input_;
    StageClock clock_;
    LaunchTrace trace_;
};

} // namespace platform
