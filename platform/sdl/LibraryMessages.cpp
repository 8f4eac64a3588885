#include "platform/sdl/LibraryMessages.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace platform {

namespace {

bool debugging()
{
    return std::getenv("QUINDORRA_DEBUG") != nullptr;
}

void sdlMessage(void*, int, SDL_LogPriority, const char* message)
{
    if (debugging())
        std::fprintf(stderr, "SDL: %s\n", message);
}

// As alsa/error.h declares it; the header is not needed for one pointer.
using AlsaErrorHandler
    = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void alsaMessage(const char* file, int line, const char* function, int, const char* format, ...)
{
    if (!debugging())
        return;
    std::fprintf(stderr, "ALSA: %s:%d (%s): ", file, line, function);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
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
