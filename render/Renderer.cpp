#include "render/Renderer.h"

#include "render/StageFit.h"
#include "render/TextPainter.h"

#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace render {

Renderer::Renderer(const swf::Library& library)
    : library_(&library)
    , bitmaps_(library)
    , shapes_(bitmaps_)
{
}

bool Renderer::needsRedraw(int width, int height) const
{
    return rt::displayRevision() != drawnRevision_ || width != drawnWidth_ || height != drawnHeight_;
}

void Renderer::draw(rt::Stage& stage, cairo_t* cr, int width, int height)
{
    drawnRevision_ = rt::displayRevision();
    drawnWidth_ = width;
    drawnHeight_ = height;

    const swf::RGBA bg = library_->backgroundColor();
    cairo_save(cr);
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

    for (const auto& child : stage.children())
        drawObject(cr, *child);

    if (overlay_) {
        for (const auto& view : stage.webViews()) {
            const rt::Rectangle& v = view->viewPort();
            if (v.x >= stage.stageWidth || v.y >= stage.stageHeight || v.x + v.width <= 0
                || v.y + v.height <= 0)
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

void Renderer::drawObject(cairo_t* cr, rt::DisplayObject& object)
{
    if (!object.visible())
        return;
    const rt::Matrix& m = object.matrix();
    cairo_matrix_t local;
    cairo_matrix_init(&local, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_save(cr);
    cairo_transform(cr, &local);
    if (auto* shape = dynamic_cast<rt::Shape*>(&object))
        shapes_.paint(cr, shape->definition());
    else if (auto* field = dynamic_cast<rt::TextField*>(&object))
        drawText(cr, *field);
    else if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            drawObject(cr, *child);
    cairo_restore(cr);
}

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

void Renderer::drawText(cairo_t* cr, const rt::TextField& field)
{
    const swf::DefineEditText& definition = field.definition();
    EmbeddedFont* face = font(definition.fontId);
    auto key = std::make_pair(definition.id, field.text());
    auto it = layouts_.find(key);
    if (it == layouts_.end())
        it = layouts_.emplace(key, layoutText(definition, field.text(), face, FallbackFace::get())).first;
    paintText(
        cr, it->second, definition.color.value_or(swf::RGBA { 0, 0, 0, 255 }), face, FallbackFace::get());
}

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
