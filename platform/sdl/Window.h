#pragma once

// The game's window: resizable up to kLargestStageScale times the stage,
// HiDPI-aware, showing the stage scaled to fit with its aspect kept (the bars
// beside it in the stage's colour). Cairo
// draws straight into the window's own pixel surface, and only the parts
// the renderer reports changed (all of it when the surface lost its
// picture); only those parts are sent to the screen. An expose without
// changes only shows the same pixels again.

#include "platform/WindowFit.h"
#include "render/Renderer.h"
#include "runtime/Stage.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace platform {

class Window {
public:
    // Throws SdlError when no window can be made. `stageWidth` and
    // `stageHeight` (stage pixels) set the mapping of input points.
    Window(const std::string& title, int width, int height, double stageWidth, double stageHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    uint32_t id() const { return SDL_GetWindowID(window_); }
    // Shows `image` (a Cairo ARGB32 image) as the window's icon.
    void setIcon(cairo_surface_t* image);

    // Size changes and exposes of this window.
    void handle(const SDL_WindowEvent& event);
    // Draws if needed, then shows the result if anything is new on screen.
    void present(render::Renderer& renderer, rt::Stage& stage);

    // Where input points of the window land on the stage, as it is drawn now.
    WindowFit fit() const;

private:
    // The parts of the surface drawn anew.
    std::vector<SDL_Rect> draw(SDL_Surface* surface, render::Renderer& renderer, rt::Stage& stage);

    SDL_Window* window_;
    double stageWidth_, stageHeight_;
    WindowSize largest_; // window units
    SDL_Surface* surface_ = nullptr; // the window surface last drawn into
    int drawnWidth_ = 0, drawnHeight_ = 0; // its size in pixels
    bool damaged_ = true; // the surface does not hold the picture
    bool exposed_ = false; // the picture must be shown again
};

} // namespace platform
