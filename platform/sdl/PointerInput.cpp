#include "platform/sdl/PointerInput.h"

namespace platform {

void PointerInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && !finger_) {
            rt::Point p = window_.stagePoint(event.motion.x, event.motion.y);
            player_.pointerMove(p.x, p.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !finger_) {
            rt::Point p = window_.stagePoint(event.button.x, event.button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                player_.pointerDown(p.x, p.y);
            else
                player_.pointerUp(p.x, p.y);
        }
        break;
    case SDL_FINGERDOWN:
        if (!finger_) {
            finger_ = event.tfinger.fingerId;
            rt::Point p = window_.stagePointAtFraction(event.tfinger.x, event.tfinger.y);
            player_.pointerMove(p.x, p.y);
            player_.pointerDown(p.x, p.y);
        }
        break;
    case SDL_FINGERMOTION:
        if (finger_ == event.tfinger.fingerId) {
            rt::Point p = window_.stagePointAtFraction(event.tfinger.x, event.tfinger.y);
            player_.pointerMove(p.x, p.y);
        }
        break;
    case SDL_FINGERUP:
        if (finger_ == event.tfinger.fingerId) {
            finger_.reset();
            rt::Point p = window_.stagePointAtFraction(event.tfinger.x, event.tfinger.y);
            player_.pointerUp(p.x, p.y);
            leave();
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && !finger_)
            leave();
        break;
    }
}

void PointerInput::leave()
{
    // A point off the stage hits nothing, so whatever the pointer was over sees it leave.
    player_.pointerMove(-1, -1);
}

} // namespace platform
