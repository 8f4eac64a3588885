#include "platform/sdl/SdlSession.h"

#include "platform/sdl/SdlError.h"

#include <SDL.h>

namespace platform {

SdlSession::SdlSession()
{
    // Touches are taken as touches; the mouse must not pose as one as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw SdlError("cannot start the display");
}

SdlSession::~SdlSession()
{
    SDL_Quit();
}

} // namespace platform
