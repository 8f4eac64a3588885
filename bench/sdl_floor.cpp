// The least any SDL2 program here does before its first frame is seen: start
// SDL's video, map a 960x640 window backed by a plain software surface, fill
// it and show it. bench/launch-compare measures the game against it. With
// QUINDORRA_TRACE_LAUNCH set it notes when the window is mapped and when the
// frame is drawn, as the game does; it then waits until it is closed.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void trace(const char* what)
{
    if (!std::getenv("QUINDORRA_TRACE_LAUNCH"))
        return;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "launch %s %lld\n", what, now.tv_sec * 1000000LL + now.tv_nsec / 1000);
}

} // namespace

int main(int, char**)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(
        "SDL floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    trace("mapped");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xF4, 0xE8, 0xC8));
    SDL_UpdateWindowSurface(window);
    trace("drawn");
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
