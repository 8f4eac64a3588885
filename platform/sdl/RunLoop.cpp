/*
 * Drives the player from SDL's event queue. Each pass asks the pacer how long it may sleep and
 * tells the audio output whether the game is at rest. It then waits for an event or the timeout,
 * runs what is due, handles every queued event, catches up again and presents.
 */
#include "platform/sdl/RunLoop.h"

#include "runtime/MovieClip.h"

namespace platform {

RunLoop::RunLoop(rt::Player& player, Window& window, render::Renderer& renderer, AudioOutput& audio)
    : player_(player)
    , window_(window)
    , renderer_(renderer)
    , audio_(audio)
    , input_(player, window)
    , wakeEvent_(SDL_RegisterEvents(1))
{
    // The pushed event only ends the wait; handle then passes it to input, which ignores it.
    player_.setPostHook([type = wakeEvent_] {
        SDL_Event wake {};
        wake.type = type;
        SDL_PushEvent(&wake);
    });
}

RunLoop::~RunLoop()
{
    player_.setPostHook(nullptr);
}

void RunLoop::run()
{
    window_.present(renderer_, player_.stage());
    trace_.presented(player_.root()->currentFrame());
    for (;;) {
        SDL_Event event;
        std::optional<int> sleep = pacer_.sleepMs(player_, clock_.now());
        // A held pointer keeps the game out of rest even when the player is idle.
        audio_.rest(!sleep && !player_.pointerHeld());
        if (sleep ? SDL_WaitEventTimeout(&event, *sleep) : SDL_WaitEvent(&event)) {
            // Input lands at its moment: everything due before it runs first.
            pacer_.catchUp(player_, clock_.now());
            do {
                if (!handle(event))
                    return;
            } while (SDL_PollEvent(&event));
        }
        // Runs again after the events, so anything due by now runs before drawing.
        pacer_.catchUp(player_, clock_.now());
        window_.present(renderer_, player_.stage());
        trace_.presented(player_.root()->currentFrame());
    }
}

bool RunLoop::handle(const SDL_Event& event)
{
    if (event.type == SDL_QUIT)
        return false;
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_.id()) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return false;
        window_.handle(event.window);
    }
    input_.handle(event);
    return true;
}

} // namespace platform
