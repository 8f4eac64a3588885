#pragma once

// A small movie built in code and a stage to put its characters on, with
// helpers to read pixels back from a render.

#include "render/Renderer.h"

#include "runtime/Stage.h"
#include "swf/Movie.h"

#include <memory>

namespace render::testing {

constexpr uint32_t kWhite = 0xFFFFFFFF;

int32_t tw(double px);

// A rectangle path from (x0, y0) to (x1, y1) in pixels, as edge records
// starting with a move, with `fill0`/`fill1`/`line` set on the first record.
std::vector<swf::ShapeRecord> rectangle(
    double x0, double y0, double x1, double y1, uint32_t fill0, uint32_t fill1, uint32_t line = 0);

swf::FillStyle solid(uint32_t rgb, uint8_t alpha = 255);
swf::DefineShape shape(uint16_t id, swf::Styles styles, std::vector<swf::ShapeRecord> records);
swf::Matrix translate(double x, double y, double scaleX = 1, double scaleY = 1);

// A font of two characters: 'A', a square half an em wide standing on the
// baseline with an advance of one em, and a space of half an em. Ascent
// 0.8 em, descent 0.2 em.
swf::DefineFont3 squareFont(uint16_t id);
// A text field in that font; bounds in pixels, size in pixels.
swf::DefineEditText textField(uint16_t id, uint16_t fontId, double width, double height, double size,
    swf::TextAlign align, const std::string& text, bool wordWrap = false);

class Scene {
public:
    // Characters, then `finish` once; then place them and render.
    void define(swf::Tag tag) { movie.tags.push_back(std::move(tag)); }
    void finish();

    rt::Ref<rt::DisplayObject> place(
        uint16_t id, int depth, double x = 0, double y = 0, rt::DisplayObjectContainer* parent = nullptr);
    Image render(int width = 960, int height = 640);

    swf::Movie movie;
    std::unique_ptr<swf::Library> library;
    std::unique_ptr<Renderer> renderer;
    rt::Ref<rt::Stage> stage = rt::make<rt::Stage>(960, 640);
};

// 0xAARRGGBB as stored (premultiplied).
uint32_t pixel(cairo_surface_t* image, int x, int y);
// How many pixels of two images of one size differ at all.
int compareImages(cairo_surface_t* a, cairo_surface_t* b);

} // namespace render::testing
