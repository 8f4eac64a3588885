#include "platform/sdl/RunLoop.h"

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
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, msToNextFrame())) {
            // Input lands at its moment: everything due before it runs first.
            catchUp();
            do {
                if (!handle(event))
                    return;
            } while (SDL_PollEvent(&event));
        }
        catchUp();
        window_.present(renderer_, player_.stage());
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
    if (wall - player_.now() > kMaxCatchUp) {
        paused_ += wall - player_.now();
        player_.skipTo(wall);
    }
    player_.advanceTo(wall);
}

int RunLoop::msToNextFrame() const
{
    rt::Ticks due = paused_ + player_.frameTime(player_.framesRun() + 1);
    rt::Ticks wait = std::max<rt::Ticks>(due - clock_.now(), 0);
    // Rounded up: waking a little early would only find nothing due yet.
    return int((wait * 1000 + rt::kTicksPerSecond - 1) / rt::kTicksPerSecond);
}

} // namespace platform
