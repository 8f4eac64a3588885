#include "render/TextPainter.h"

#include "render/ShapePainter.h"

namespace render {

void paintText(cairo_t* cr, const TextLayout& layout, const swf::RGBA& color, EmbeddedFont* font,
    const FallbackFace* fallback)
{
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    std::vector<cairo_glyph_t> fallbackGlyphs;
    cairo_new_path(cr);
    const double scale = layout.fontSize / swf::kEmUnits;
    for (const TextLine& line : layout.lines) {
        for (const PlacedGlyph& g : line.glyphs) {
            if (g.fallback) {
                fallbackGlyphs.push_back({ g.index, g.x, line.baseline });
            } else if (font) {
                // The path keeps device coordinates, so each glyph can be
                // added under its own transform and all filled at once.
                cairo_save(cr);
                cairo_translate(cr, g.x, line.baseline);
                cairo_scale(cr, scale, scale);
                addContours(cr, font->outline(g.index), true);
                cairo_restore(cr);
            }
        }
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);

    if (!fallbackGlyphs.empty() && fallback) {
        cairo_set_font_face(cr, fallback->face());
        cairo_set_font_size(cr, layout.fontSize);
        // Unhinted, so the glyphs keep the advances the layout measured at
        // every output scale.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        cairo_show_glyphs(cr, fallbackGlyphs.data(), int(fallbackGlyphs.size()));
    }
    cairo_restore(cr);
}

} // namespace render
