#include "platform/sdl/RunLoop.h"

#include "runtime/MovieClip.h"

#include <algorithm>

namespace platform {

namespace {
constexpr rt::Ticks kMaxCatchUp = rt::ticksFromMs(250);
}

RunLoop::RunLoop(rt::Player& player, Window& window, render::Renderer& renderer)
    : player_(player)
    , window_(window)
    , renderer_(renderer)
    , input_(player, window)
{
}

void RunLoop::run()
{
    window_.present(renderer_, player_.stage());
    trace_.presented(player_.root()->currentFrame());
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, msToNextDue())) {
            // Input lands at its moment: everything due before it runs first.
            catchUp();
            do {
                if (!handle(event))
                    return;
            } while (SDL_PollEvent(&event));
        }
        catchUp();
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

void RunLoop::catchUp()
{
    rt::Ticks wall = clock_.now();
    if (wall - player_.now() > kMaxCatchUp)
        player_.skipTo(wall);
    player_.advanceTo(wall);
}

int RunLoop::msToNextDue() const
{
    // The player's clock runs on the wall clock: skipTo moves it there after a stall.
    rt::Ticks wait = std::max<rt::Ticks>(player_.nextDue() - clock_.now(), 0);
    // Rounded up: waking a little early would only find nothing due yet.
    return int((wait * 1000 + rt::kTicksPerSecond - 1) / rt::kTicksPerSecond);
}

} // namespace platform
