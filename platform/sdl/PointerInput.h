#pragma once

// Mouse and touch input to the player's pointer, in stage pixels through the
// window's fit. One physical tap counts once: SDL also turns every touch
// into mouse events (marked SDL_TOUCH_MOUSEID), and those are dropped in
// favour of the touch itself. The first finger down is the pointer until it
// lifts; other fingers are ignored. A touch moves the pointer onto its point
// (so the object under it sees mouseOver) before it presses, and when it
// lifts the pointer leaves the stage, as no finger hovers.

#include "platform/sdl/Window.h"
#include "runtime/Player.h"

#include <SDL.h>

#include <optional>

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
    void leave();

    rt::Player& player_;
    const Window& window_;
    std::optional<SDL_FingerID> finger_;
};

} // namespace platform
