/*
 * Helpers that build SWF tags in code from pixel sizes, converting to twips, and a Scene that
 * turns those tags into a library, a renderer and a stage. Tests call define for each character,
 * finish once, then place and render; place needs the library and render the renderer that finish
 * creates. Pixels are read back from cairo image surfaces by raw memory for comparison.
 */
#include "Scene.h"

#include "runtime/Shape.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace render::testing {

int32_t tw(double px)
{
    // Rounds to the nearest twip, so fractional pixel sizes land on the nearest representable
    // position.
    return int32_t(std::lround(px * swf::kTwipsPerPixel));
}

std::vector<swf::ShapeRecord> rectangle(
    double x0, double y0, double x1, double y1, uint32_t fill0, uint32_t fill1, uint32_t line)
{
    swf::StyleChange start;
    start.moveTo = { tw(x0), tw(y0) };
    start.fill0 = fill0;
    start.fill1 = fill1;
    start.line = line;
    // Width and height are differences of rounded ends rather than rounded differences, so the
    // four edges bring the pen back exactly to the rounded start and the path closes.
    int32_t w = tw(x1) - tw(x0), h = tw(y1) - tw(y0);
    return { start, swf::StraightEdge { w, 0 }, swf::StraightEdge { 0, h }, swf::StraightEdge { -w, 0 },
        swf::StraightEdge { 0, -h } };
}

swf::FillStyle solid(uint32_t rgb, uint8_t alpha)
{
    swf::FillStyle f;
    // rgb is 0xRRGGBB; each byte cast keeps the low 8 bits of the shifted value.
    f.color = { uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha };
    return f;
}

swf::DefineShape shape(uint16_t id, swf::Styles styles, std::vector<swf::ShapeRecord> records)
{
    swf::DefineShape s;
    s.id = id;
    s.version = 2;
    s.styles = std::move(styles);
    s.records = std::move(records);
    // The bounds of the points the records visit, as a movie writer gives them.
    int32_t x = 0, y = 0;
    // Bounds start inverted so the first visited point sets all four; their order is xMin, xMax,
    // yMin, yMax, and with no records they stay inverted.
    s.bounds = { INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN };
    auto visit = [&](int32_t px, int32_t py) {
        s.bounds = { std::min(s.bounds.xMin, px), std::max(s.bounds.xMax, px), std::min(s.bounds.yMin, py),
            std::max(s.bounds.yMax, py) };
    };
    for (const auto& record : s.records) {
        // A style change without a move falls through every branch and still visits the current
        // pen point, which is (0, 0) before any move.
        if (const auto* change = std::get_if<swf::StyleChange>(&record); change && change->moveTo) {
            x = change->moveTo->first;
            y = change->moveTo->second;
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            x += edge->dx;
            y += edge->dy;
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // The control point is included as well as the anchor, so the box encloses the curve
            // though it may be larger than it.
            visit(x + curve->controlDx, y + curve->controlDy);
            x += curve->controlDx + curve->anchorDx;
            y += curve->controlDy + curve->anchorDy;
        }
        visit(x, y);
    }
    return s;
}

swf::Matrix translate(double x, double y, double scaleX, double scaleY)
{
    swf::Matrix m;
    // The scale is stored in 16.16 fixed point, 1.5 becoming 98304, and left unset at exactly 1.
    if (scaleX != 1 || scaleY != 1)
        m.scale = { int32_t(std::lround(scaleX * 65536)), int32_t(std::lround(scaleY * 65536)) };
    m.translateX = tw(x);
    m.translateY = tw(y);
    return m;
}

swf::DefineFont3 squareFont(uint16_t id)
{
    swf::DefineFont3 font;
    font.id = id;
    swf::StyleChange start;
    // Glyph coordinates put up as negative y, so the square runs from half an em above the
    // baseline down to it; an em of 20480 units matches the header's 0.8 and 0.2 em for 16384 and
    // 4096.
    start.moveTo = { 0, -10240 };
    start.fill0 = 1;
    std::vector<swf::ShapeRecord> square { start, swf::StraightEdge { 10240, 0 },
        swf::StraightEdge { 0, 10240 }, swf::StraightEdge { -10240, 0 }, swf::StraightEdge { 0, -10240 } };
    font.glyphs = { {}, square };
    // Codes pair with glyphs by position: the empty first glyph is the space, the square is 'A'.
    font.codes = { ' ', 'A' };
    font.layout = swf::FontLayout { 16384, 4096, 0, { 10240, 20480 }, {}, {} };
    return font;
}

swf::DefineEditText textField(uint16_t id, uint16_t fontId, double width, double height, double size,
    swf::TextAlign align, const std::string& text, bool wordWrap)
{
    swf::DefineEditText field;
    field.id = id;
    field.bounds = { 0, tw(width), 0, tw(height) };
    field.multiline = true;
    field.wordWrap = wordWrap;
    field.readOnly = true;
    field.useOutlines = true;
    field.fontId = fontId;
    field.fontHeight = uint16_t(tw(size));
    field.color = swf::RGBA { 0xBA, 0x77, 0x4F, 255 };
    // Alignment plus a last value of 2 px, which the layout tests count as the space between
    // lines.
    field.layout = swf::DefineEditText::Layout { align, 0, 0, 0, int16_t(tw(2)) };
    field.initialText = text;
    return field;
}

void Scene::finish()
{
    // The stage size is set here rather than in define, so it is in the header before the library
    // is built from the movie.
    movie.header.frameSize = { 0, tw(960), 0, tw(640) };
    library = std::make_unique<swf::Library>(movie);
    renderer = std::make_unique<Renderer>(*library);
}

rt::Ref<rt::DisplayObject> Scene::place(
    uint16_t id, int depth, double x, double y, rt::DisplayObjectContainer* parent)
{
    rt::Ref<rt::DisplayObject> object;
    // Shapes are looked up before edit texts; an id that is neither, including one defined after
    // finish, throws.
    if (const auto* s = library->shape(id))
        object = rt::make<rt::Shape>(*s);
    else if (const auto* t = library->editText(id))
        object = rt::make<rt::TextField>(*t);
    else
        throw std::logic_error("no such character");
    // Any parent defaults to the stage; the returned object lets tests move, hide or re-transform
    // it afterwards.
    object->setMatrix({ 1, 0, 0, 1, x, y });
    (parent ? parent : stage.get())->addChildAtDepth(object, depth);
    return object;
}

Image Scene::render(int width, int height)
{
    return renderer->renderToImage(*stage, width, height);
}

uint32_t pixel(cairo_surface_t* image, int x, int y)
{
    // Flushing first makes drawing cairo may still hold appear in the memory read below.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    // The stride is the row length in bytes and each pixel is one native 32-bit word, so the value
    // reads as 0xAARRGGBB whatever the byte order.
    return *reinterpret_cast<const uint32_t*>(data + size_t(y) * stride + size_t(x) * 4);
}

} // namespace render::testing

namespace render::testing {

int compareImages(cairo_surface_t* a, cairo_surface_t* b)
{
    int differing = 0;
    // Loops over the first image's size only, so the second must be at least as large; each pixel
    // flushes both surfaces again.
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x)
            differing += pixel(a, x, y) != pixel(b, x, y);
    return differing;
}

} // namespace render::testing
