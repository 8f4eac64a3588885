#pragma once

// Feeds SDL's mouse and touch events through the pointer translator to the
// player, in stage pixels through the window's fit.

#include "platform/PointerTranslator.h"
#include "platform/sdl/Window.h"
#include "runtime/Player.h"

#include <SDL.h>

namespace platform {

class PointerInput {
public:
    // Both must outlive the input.
    PointerInput(rt::Player& player, const Window& window)
        : player_(player)
        , window_(window)
    {
    }

    // Takes mouse, touch and mouse-leaving-window events; ignores the rest.
    void handle(const SDL_Event& event);

private:
    rt::Player& player_;
    const Window& window_;
    PointerTranslator translator_;
};

} // namespace platform
