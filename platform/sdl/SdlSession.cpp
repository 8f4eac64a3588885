#include "platform/sdl/SdlSession.h"

#include "platform/sdl/SdlError.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// SDL falls back on drivers that draw nowhere; the game would run unseen and
// never end. They are used only when SDL_VIDEODRIVER asks for them (tests do).
bool drawsNowhere(std::string_view driver)
{
    return driver == "offscreen" || driver == "dummy";
}

std::string displayVariables()
{
    std::string display = variable("DISPLAY"), wayland = variable("WAYLAND_DISPLAY");
    if (display.empty() && wayland.empty())
        return "DISPLAY and WAYLAND_DISPLAY are unset";
    return "DISPLAY=" + display + ", WAYLAND_DISPLAY=" + wayland;
}

} // namespace

SdlSession::SdlSession()
{
    // Touches are taken as touches; the mouse must not pose as one as well.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With neither variable SDL would try every driver, with their own noise
    // on standard error, before falling back on one that draws nowhere.
    bool asked = !variable("SDL_VIDEODRIVER").empty();
    if (!asked && variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty())
        throw std::runtime_error("no display to show the game on (" + displayVariables() + ")");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw SdlError("cannot start the display (" + displayVariables() + ")");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (drawsNowhere(driver ? driver : "") && !asked) {
        SDL_Quit();
        throw std::runtime_error("no display to show the game on (" + displayVariables() + ")");
    }
}

bool SdlSession::quitRequested()
{
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

SdlSession::~SdlSession()
{
    SDL_Quit();
}

} // namespace platform
