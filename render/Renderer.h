#pragma once

// Draws a stage's display list with Cairo at any output size: the stage is
// scaled to fit and centred (see StageFit), the bars beside it and the stage
// itself filled with the movie's background colour, then every visible
// object drawn by depth under its transform, then each attached web view's
// page inside its viewport. Shapes, bitmaps and glyph outlines are converted
// once and kept for the renderer's life, so a frame only replays them.

#include "render/BitmapCache.h"
#include "render/DrawList.h"
#include "render/EmbeddedFont.h"
#include "render/Image.h"
#include "render/ShapePainter.h"
#include "render/TextLayout.h"

#include "runtime/Stage.h"
#include "runtime/StageWebView.h"

#include <cairo.h>

#include <functional>
#include <map>
#include <vector>

namespace render {

class Renderer {
public:
    // Paints a web view's page (by default paintWebView). Called on the drawing thread for each view
    // attached to the stage whose viewport lies at least partly on it, after
    // the display list, with `cr` in stage pixels and clipped to the part of
    // the viewport that lies on the stage.
    using OverlayPainter = std::function<void(cairo_t*, const rt::StageWebView&)>;

    // The library must outlive the renderer.
    explicit Renderer(const swf::Library& library);

    // Draws the whole output, `width` by `height` pixels, into `cr`.
    void draw(rt::Stage& stage, cairo_t* cr, int width, int height);
    // For a target that still holds this renderer's last draw: draws again
    // only the parts of the output that changed since, and returns them in
    // output pixels; nothing when nothing changed. The first call, and any
    // call at another size, draws everything and returns the whole output.
    std::vector<cairo_rectangle_int_t> drawChanges(rt::Stage& stage, cairo_t* cr, int width, int height);
    // Whether anything was drawn differently since the last draw: a display
    // change on the stage last drawn (rt::Stage::revision) or another output size.
    bool needsRedraw(int width, int height) const;

    void setOverlayPainter(OverlayPainter painter) { overlay_ = std::move(painter); }

    // The stage drawn into a new ARGB32 image, for tests and screenshots.
    Image renderToImage(rt::Stage& stage, int width, int height);

    // Text layouts held for reuse: one per text field character at most, the
    // layout of the last text drawn in it, so a score that keeps changing
    // keeps one.
    size_t textLayoutsKept() const { return layouts_.size(); }

private:
    void paint(cairo_t* cr, rt::Stage& stage, const DrawList& list, int width, int height);
    void drawText(cairo_t* cr, const swf::DefineEditText& field, const std::string& text);
    EmbeddedFont* font(std::optional<uint16_t> id);

    const swf::Library* library_;
    BitmapCache bitmaps_;
    ShapePainter shapes_;
    std::map<uint16_t, EmbeddedFont> fonts_;
    struct KeptLayout {
        std::string text;
        TextLayout layout;
    };
    std::map<uint16_t, KeptLayout> layouts_; // by text field character id
    OverlayPainter overlay_;
    DrawList drawn_;
    std::weak_ptr<const rt::Object> drawnStage_;
    uint64_t drawnRevision_ = 0;
    int drawnWidth_ = -1, drawnHeight_ = -1;
};

} // namespace render
