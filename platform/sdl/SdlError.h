#pragma once

// SDL could not give what the program cannot run without (video, a window).

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace platform {

class SdlError : public std::runtime_error {
public:
    // `what` says what failed; SDL's own explanation is appended.
    explicit SdlError(const std::string& what)
        : std::runtime_error(what + ": " + SDL_GetError())
    {
    }
};

} // namespace platform
