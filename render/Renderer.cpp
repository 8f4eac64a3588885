/*
 * Paints the stage into a Cairo context scaled to fit the output, and remembers what it drew (the
 * draw list, stage, revision and size) so later frames can repaint only what changed. draw paints
 * everything. drawChanges compares the remembered list with the current one and repaints inside a
 * clip of the changed pixels. needsRedraw tells the caller whether either call has anything to do.
 * Fonts and text layouts are cached per id for the renderer's life.
 */
#include "render/Renderer.h"

#include "render/StageFit.h"
#include "render/TextPainter.h"
#include "render/WebViewPainter.h"

#include <algorithm>
#include <cmath>

namespace render {

Renderer::Renderer(const swf::Library& library)
    : library_(&library)
    , bitmaps_(library)
    , shapes_(bitmaps_)
    , overlay_(paintWebView)
{
}

bool Renderer::needsRedraw(int width, int height) const
{
    // A stage that has gone, or no draw yet, leaves the weak pointer empty and forces a redraw.
    auto stage = std::static_pointer_cast<const rt::Stage>(drawnStage_.lock());
    return !stage || stage->revision() != drawnRevision_ || width != drawnWidth_ || height != drawnHeight_;
}

void Renderer::draw(rt::Stage& stage, cairo_t* cr, int width, int height)
{
    DrawList list = collectDrawList(stage);
    paint(cr, stage, list, width, height);
    drawn_ = std::move(list);
    // A weak reference keeps the stage's life out of the renderer's hands, and a stage that has
    // since gone can no longer be mistaken for the drawn one.
    drawnStage_ = stage.weak_from_this();
    drawnRevision_ = stage.revision();
    drawnWidth_ = width;
    drawnHeight_ = height;
}

std::vector<cairo_rectangle_int_t> Renderer::drawChanges(rt::Stage& stage, cairo_t* cr, int width, int height)
{
    // A new size or another stage means the remembered list no longer matches the surface's
    // picture, so everything is painted and reported.
    if (width != drawnWidth_ || height != drawnHeight_ || drawnStage_.lock().get() != &stage) {
        draw(stage, cr, width, height);
        return { { 0, 0, width, height } };
    }
    // The same revision means nothing has changed since the last paint.
    if (stage.revision() == drawnRevision_)
        return {};

    DrawList list = collectDrawList(stage);
    StageFit fit(stage.stageWidth, stage.stageHeight, width, height);
    cairo_region_t* region = cairo_region_create();
    // Stage rectangles become output pixels through the same fit that paint uses.
    for (const rt::Rectangle& area : changedAreas(drawn_, list, stage)) {
        rt::Point from = fit.toOutput({ area.x, area.y });
        rt::Point to = fit.toOutput({ area.x + area.width, area.y + area.height });
        // Whole pixels around the area, kept within the output before the
        // conversion to integers.
        double x0 = std::clamp(std::floor(from.x), 0.0, double(width));
        double y0 = std::clamp(std::floor(from.y), 0.0, double(height));
        double x1 = std::clamp(std::ceil(to.x), 0.0, double(width));
        double y1 = std::clamp(std::ceil(to.y), 0.0, double(height));
        cairo_rectangle_int_t r { int(x0), int(y0), int(x1 - x0), int(y1 - y0) };
        if (r.width > 0 && r.height > 0)
            cairo_region_union_rectangle(region, &r);
    }
    // The region merges overlapping rectangles into disjoint ones, so no pixel is reported twice.
    std::vector<cairo_rectangle_int_t> rects(size_t(cairo_region_num_rectangles(region)));
    for (size_t i = 0; i < rects.size(); ++i)
        cairo_region_get_rectangle(region, int(i), &rects[i]);
    cairo_region_destroy(region);

    if (!rects.empty()) {
        cairo_save(cr);
        for (const auto& r : rects)
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        // Painting through the clip redraws the background and every item over the changed pixels
        // only; the rest of the surface keeps the last picture.
        cairo_clip(cr);
        paint(cr, stage, list, width, height);
        cairo_restore(cr);
    }
    // The stage and size stay as remembered; only the list and the revision move forward.
    drawn_ = std::move(list);
    drawnRevision_ = stage.revision();
    return rects;
}

void Renderer::paint(cairo_t* cr, rt::Stage& stage, const DrawList& list, int width, int height)
{
    const swf::RGBA bg = library_->backgroundColor();
    cairo_save(cr);
    // SOURCE replaces whatever the surface held, including the bars outside the stage, before
    // items are blended OVER it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, bg.r / 255.0, bg.g / 255.0, bg.b / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    StageFit fit(stage.stageWidth, stage.stageHeight, width, height);
    cairo_translate(cr, fit.offsetX, fit.offsetY);
    cairo_scale(cr, fit.scale, fit.scale);
    // Whatever lies off the stage stays off the screen.
    cairo_rectangle(cr, 0, 0, stage.stageWidth, stage.stageHeight);
    cairo_clip(cr);

    // Each item is drawn under its own transform, on top of the fit's scale and offset.
    for (const DrawItem& item : list.items) {
        const rt::Matrix& m = item.matrix;
        cairo_matrix_t toStage;
        cairo_matrix_init(&toStage, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_save(cr);
        cairo_transform(cr, &toStage);
        if (item.shape)
            shapes_.paint(cr, *item.shape);
        else
            drawText(cr, *item.field, item.text);
        cairo_restore(cr);
    }

    // Web views are painted last, each clipped to its viewport, so they cover the movie's items.
    if (overlay_) {
        for (const auto& view : stage.webViews()) {
            const rt::Rectangle& v = view->viewPort();
            if (!viewportOnStage(v, stage))
                continue;
            cairo_save(cr);
            cairo_rectangle(cr, v.x, v.y, v.width, v.height);
            cairo_clip(cr);
            overlay_(cr, *view);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

// Keeps one EmbeddedFont per id. No id, or an id the library has no font for, gives null; such ids
// are looked up again on every call.
EmbeddedFont* Renderer::font(std::optional<uint16_t> id)
{
    if (!id)
        return nullptr;
    auto it = fonts_.find(*id);
    if (it == fonts_.end()) {
        const swf::DefineFont3* definition = library_->font(*id);
        if (!definition)
            return nullptr;
        it = fonts_.emplace(*id, EmbeddedFont(*definition)).first;
    }
    return &it->second;
}

void Renderer::drawText(cairo_t* cr, const swf::DefineEditText& field, const std::string& text)
{
    EmbeddedFont* face = font(field.fontId);
    // The layout is cached per field id and redone only when that field's text differs from the
    // text last laid out.
    auto [kept, fresh] = layouts_.try_emplace(field.id);
    if (fresh || kept->second.text != text)
        kept->second = { text, layoutText(field, text, face, FallbackFace::get()) };
    paintText(
        cr, kept->second.layout, field.color.value_or(swf::RGBA { 0, 0, 0, 255 }), face, FallbackFace::get());
}

// A full draw into a fresh transparent image, which also becomes the remembered picture for
// needsRedraw and drawChanges.
Image Renderer::renderToImage(rt::Stage& stage, int width, int height)
{
    Image image = makeImage(width, height);
    cairo_t* cr = cairo_create(image.get());
    draw(stage, cr, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    return image;
}

} // namespace render
