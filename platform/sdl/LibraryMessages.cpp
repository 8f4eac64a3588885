#include "platform/sdl/LibraryMessages.h"
#include "diagnostics/Diagnostics.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace platform {

namespace {

void sdlMessage(void*, int, SDL_LogPriority, const char* message)
{
    diag::debug(std::string("SDL: ") + message);
}

// As alsa/error.h declares it; the header is not needed for one pointer.
using AlsaErrorHandler
    = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void alsaMessage(const char* file, int line, const char* function, int, const char* format, ...)
{
    if (!diag::debugging())
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    diag::debug(std::string("ALSA: ") + file + ":" + std::to_string(line) + " (" + function + "): " + text);
}

} // namespace

void routeLibraryMessages()
{
    SDL_LogSetOutputFunction(sdlMessage, nullptr);
    // SDL opens ALSA itself, later, by the same name: it gets this same copy,
    // with the handler set. The library stays loaded for the program's life.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsaMessage);
}

} // namespace platform
