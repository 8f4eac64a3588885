/*
 * Converts each SDL event into at most one PointerEvent, placed on the stage through the window's
 * fit. It passes that event to the translator and calls the player once per resulting action, in
 * order. Events that are not pointer events stop before the translator and leave its finger state
 * untouched.
 */
#include "platform/sdl/PointerInput.h"

#include <optional>

namespace platform {

namespace {

using Kind = PointerEvent::Kind;

std::optional<PointerEvent> pointerEvent(const SDL_Event& event, const Window& window)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL marks mouse events made from a touch with SDL_TOUCH_MOUSEID; this sets
        // madeFromTouch, so the translator drops them.
        return PointerEvent { Kind::MouseMove, window.fit().fromWindow(event.motion.x, event.motion.y),
            event.motion.which == SDL_TOUCH_MOUSEID };
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return PointerEvent { event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
            window.fit().fromWindow(event.button.x, event.button.y), event.button.which == SDL_TOUCH_MOUSEID,
            event.button.button == SDL_BUTTON_LEFT };
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Kind kind = event.type == SDL_FINGERDOWN ? Kind::FingerDown
            : event.type == SDL_FINGERUP         ? Kind::FingerUp
                                                 : Kind::FingerMove;
        // Touch points come as fractions of the window, hence fromFraction; false and true fill
        // madeFromTouch and leftButton, which the translator checks only for mouse events.
        return PointerEvent { kind, window.fit().fromFraction(event.tfinger.x, event.tfinger.y), false, true,
            event.tfinger.fingerId };
    }
    case SDL_WINDOWEVENT:
        // Only leaving the window matters here; any other window event gives nothing.
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            return PointerEvent { Kind::LeftWindow };
        break;
    }
    return std::nullopt;
}

} // namespace

void PointerInput::handle(const SDL_Event& event)
{
    std::optional<PointerEvent> pointer = pointerEvent(event, window_);
    if (!pointer)
        return;
    for (const PointerAction& action : translator_.translate(*pointer)) {
        switch (action.kind) {
        case PointerAction::Kind::Move:
            player_.pointerMove(action.at.x, action.at.y);
            break;
        case PointerAction::Kind::Down:
            player_.pointerDown(action.at.x, action.at.y);
            break;
        case PointerAction::Kind::Up:
            player_.pointerUp(action.at.x, action.at.y);
            break;
        }
    }
}

} // namespace platform
