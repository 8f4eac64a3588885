#include "platform/sdl/Window.h"

#include "platform/sdl/SdlError.h"
#include "render/Image.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr int kMinimumWidth = 240, kMinimumHeight = 160;

// Cairo's RGB24 is a native-endian 32-bit word with the top byte unused:
// SDL's RGB888, and ARGB8888 with the alpha ignored.
bool cairoCanDrawInto(const SDL_Surface& surface)
{
    uint32_t format = surface.format->format;
    return (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
        && surface.pitch >= cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, surface.w)
        && surface.pitch % 4 == 0;
}

} // namespace

Window::Window(const std::string& title, int width, int height, double stageWidth, double stageHeight)
    : window_(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI))
    , stageWidth_(stageWidth)
    , stageHeight_(stageHeight)
{
    if (!window_)
        throw SdlError("cannot open the window");
    // Cairo draws on the CPU, so on X11 the window surface is best plain
    // shared memory. Left to itself SDL would back it with a GL texture,
    // which costs a tenth of a second at start and tens of megabytes, for
    // nothing here. Other drivers may have no surface but the texture.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    int unitsWide = 0, unitsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &unitsWide, &unitsHigh);
    SDL_GetWindowSizeInPixels(window_, &pixelsWide, &pixelsHigh);
    largest_ = largestWindow(stageWidth, stageHeight, unitsWide > 0 ? double(pixelsWide) / unitsWide : 1);
    SDL_SetWindowMaximumSize(window_, largest_.wide, largest_.high);
}

Window::~Window()
{
    SDL_DestroyWindow(window_);
}

void Window::setIcon(cairo_surface_t* image)
{
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    // Cairo's pixels are premultiplied; SDL's are not.
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        auto* from = reinterpret_cast<const uint32_t*>(data + ptrdiff_t(y) * stride);
        auto* to = reinterpret_cast<uint32_t*>(
            static_cast<unsigned char*>(icon->pixels) + ptrdiff_t(y) * icon->pitch);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = from[x], alpha = pixel >> 24;
            auto straight
                = [alpha](uint32_t channel) { return alpha ? std::min(255u, channel * 255 / alpha) : 0; };
            to[x] = alpha << 24 | straight(pixel >> 16 & 0xFF) << 16 | straight(pixel >> 8 & 0xFF) << 8
                | straight(pixel & 0xFF);
        }
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Window::handle(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        damaged_ = true;
        // Sized past the largest by something that ignores the window's
        // limits (no window manager, or one that does not heed them): asked
        // back. Where the screen insists, the size stays and so does the
        // drawing's; no event comes for a size that does not change.
        if (event.data1 > largest_.wide || event.data2 > largest_.high)
            SDL_SetWindowSize(
                window_, std::min(event.data1, largest_.wide), std::min(event.data2, largest_.high));
    } else if (event.event == SDL_WINDOWEVENT_EXPOSED)
        exposed_ = true;
}

void Window::present(render::Renderer& renderer, rt::Stage& stage)
{
    // A resize replaces the window surface; a minimised window may have none.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w <= 0 || surface->h <= 0)
        return;
    if (surface != surface_ || surface->w != drawnWidth_ || surface->h != drawnHeight_)
        damaged_ = true;
    surface_ = surface;
    drawnWidth_ = surface->w;
    drawnHeight_ = surface->h;

    std::vector<SDL_Rect> changed;
    if (damaged_ || renderer.needsRedraw(surface->w, surface->h)) {
        changed = draw(surface, renderer, stage);
        damaged_ = false;
    }
    if (exposed_)
        SDL_UpdateWindowSurface(window_);
    else if (!changed.empty())
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), int(changed.size()));
    exposed_ = false;
}

std::vector<SDL_Rect> Window::draw(SDL_Surface* surface, render::Renderer& renderer, rt::Stage& stage)
{
    const std::vector<SDL_Rect> whole { { 0, 0, surface->w, surface->h } };
    if (!cairoCanDrawInto(*surface)) {
        // An unusual screen format: draw aside and let SDL convert the pixels.
        render::Image image = render::makeImage(surface->w, surface->h);
        cairo_t* cr = cairo_create(image.get());
        renderer.draw(stage, cr, surface->w, surface->h);
        cairo_destroy(cr);
        cairo_surface_flush(image.get());
        SDL_Surface* drawn
            = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(image.get()), surface->w,
                surface->h, 32, cairo_image_surface_get_stride(image.get()), SDL_PIXELFORMAT_ARGB8888);
        if (drawn) {
            SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(drawn, nullptr, surface, nullptr);
            SDL_FreeSurface(drawn);
        }
        return whole;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return {};
    cairo_surface_t* target
        = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
            CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch);
    cairo_t* cr = cairo_create(target);
    std::vector<SDL_Rect> changed;
    if (damaged_) {
        renderer.draw(stage, cr, surface->w, surface->h);
        changed = whole;
    } else {
        // The surface still holds the last picture: only what moved is drawn and shown.
        for (const cairo_rectangle_int_t& r : renderer.drawChanges(stage, cr, surface->w, surface->h))
            changed.push_back({ r.x, r.y, r.width, r.height });
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return changed;
}

WindowFit Window::fit() const
{
    int unitsWide = 0, unitsHigh = 0;
    SDL_GetWindowSize(window_, &unitsWide, &unitsHigh);
    // The pixels the stage was last fitted to; before the first drawing, the window's.
    int pixelsWide = drawnWidth_, pixelsHigh = drawnHeight_;
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        SDL_GetWindowSizeInPixels(window_, &pixelsWide, &pixelsHigh);
    return WindowFit(stageWidth_, stageHeight_, unitsWide, unitsHigh, pixelsWide, pixelsHigh);
}

} // namespace platform
