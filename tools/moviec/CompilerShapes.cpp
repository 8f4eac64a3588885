/*
 * Builds one DefineShape from a shape's layers of figures. Each Layer collects its own style
 * arrays, edge records and bounds. Rectangles, bitmap squares and lettering each append a fill or
 * line style to their layer and refer to it by its one-based index. The first layer's styles
 * become the shape's own, later layers start fresh arrays through a StyleChange, and the shape's
 * bounds are the union of all layer bounds. The version starts at 1, or 2 with several layers, and
 * rises to 3 once any colour is not fully opaque.
 */
#include "tools/moviec/CompilerShapes.h"

#include "tools/moviec/Compiler.h"
#include "tools/moviec/CompilerUnits.h"

#include <algorithm>
#include <optional>

namespace moviec {

namespace {

// Bitmap fills map bitmap pixels to twips, so one picture pixel covers one
// stage pixel at a scale of 20.
constexpr int32_t kPixelToTwips = 20 << 16;

struct Layer {
    swf::Styles styles;
    std::vector<swf::ShapeRecord> records;
    std::optional<swf::Rect> bounds;
};

// The first rect is taken as is, and later ones widen it: {0,100,0,50} then {-10,40,20,80} gives
// {-10,100,0,80}, in xMin, xMax, yMin, yMax order.
void extend(std::optional<swf::Rect>& bounds, const swf::Rect& more)
{
    if (!bounds) {
        bounds = more;
        return;
    }
    bounds->xMin = std::min(bounds->xMin, more.xMin);
    bounds->yMin = std::min(bounds->yMin, more.yMin);
    bounds->xMax = std::max(bounds->xMax, more.xMax);
    bounds->yMax = std::max(bounds->yMax, more.yMax);
}

// A closed rectangle path, clockwise on the stage (y down), so that fill 1,
// on the right of every edge, is its inside.
void rectangle(Layer& layer, const swf::Rect& r, uint32_t fill, uint32_t line)
{
    // Moves to the top-left corner, and four edge deltas lead back to it: a 100 by 40 rect gives
    // +100,0, then 0,+40, -100,0, 0,-40.
    layer.records.push_back(
        swf::StyleChange { .moveTo = std::pair { r.xMin, r.yMin }, .fill0 = 0, .fill1 = fill, .line = line });
    layer.records.push_back(swf::StraightEdge { r.xMax - r.xMin, 0 });
    layer.records.push_back(swf::StraightEdge { 0, r.yMax - r.yMin });
    layer.records.push_back(swf::StraightEdge { r.xMin - r.xMax, 0 });
    layer.records.push_back(swf::StraightEdge { 0, r.yMin - r.yMax });
}

void drawRect(Layer& layer, const RectFigure& figure)
{
    swf::Rect r { twips(figure.x.from), twips(figure.x.to), twips(figure.y.from), twips(figure.y.to) };
    uint32_t fill = 0, line = 0;
    if (figure.fill) {
        layer.styles.fills.push_back({ .type = swf::FillType::Solid, .color = *figure.fill });
        // Style index 0 means none, so a style's index is the array size just after pushing it,
        // and the first fill gets 1.
        fill = static_cast<uint32_t>(layer.styles.fills.size());
    }
    int32_t halfLine = 0;
    if (figure.line) {
        layer.styles.lines.push_back(
            { static_cast<uint16_t>(twips(figure.line->width)), figure.line->color });
        line = static_cast<uint32_t>(layer.styles.lines.size());
        // The border straddles the edge, so half its width lies outside and widens the bounds; odd
        // widths round down, so 25 twips gives 12.
        halfLine = twips(figure.line->width) / 2;
    }
    rectangle(layer, r, fill, line);
    extend(layer.bounds, { r.xMin - halfLine, r.xMax + halfLine, r.yMin - halfLine, r.yMax + halfLine });
}

void drawPicture(Layer& layer, const PictureFigure& figure, const BitmapLookup& bitmaps)
{
    const swf::DefineBitsLossless* bitmap = bitmaps(figure.bitmapId);
    if (!bitmap)
        throw CompileError("a shape fills with bitmap " + std::to_string(figure.bitmapId)
            + ", which is not defined before it");
    swf::Matrix matrix { .scale = std::pair { kPixelToTwips, kPixelToTwips } };
    layer.styles.fills.push_back(
        { .type = swf::FillType::NonSmoothedClippedBitmap, .bitmapId = bitmap->id, .matrix = matrix });
    // The square sits at the shape's origin and matches the bitmap's pixel size, so the clipped
    // fill covers it exactly.
    swf::Rect square { 0, bitmap->width * swf::kTwipsPerPixel, 0, bitmap->height * swf::kTwipsPerPixel };
    rectangle(layer, square, static_cast<uint32_t>(layer.styles.fills.size()), 0);
    extend(layer.bounds, square);
}

void drawArt(Layer& layer, const ArtFigure& figure, const CompilerSources& sources)
{
    layer.styles.fills.push_back({ .type = swf::FillType::Solid, .color = figure.fill });
    // The fill is pushed first so that its index can go to the lettering, whose records use it;
    // the lettering brings its own bounds.
    Lettering art = sources.lettering(figure.lettering, static_cast<uint32_t>(layer.styles.fills.size()));
    if (art.records.empty())
        throw CompileError("the lettering '" + figure.lettering + "' draws nothing");
    extend(layer.bounds, art.bounds);
    layer.records.insert(layer.records.end(), art.records.begin(), art.records.end());
}

// Any alpha other than 255 in a fill or line colour counts as translucent.
bool translucent(const swf::Styles& styles)
{
    return std::any_of(
               styles.fills.begin(), styles.fills.end(), [](const auto& f) { return f.color.a != 255; })
        || std::any_of(
            styles.lines.begin(), styles.lines.end(), [](const auto& l) { return l.color.a != 255; });
}

} // namespace

swf::DefineShape compileShape(
    const ShapeDef& def, const BitmapLookup& bitmaps, const CompilerSources& sources)
{
    swf::DefineShape shape { .id = def.id, .version = def.layers.size() > 1 ? 2 : 1 };
    std::optional<swf::Rect> bounds;
    for (size_t i = 0; i < def.layers.size(); ++i) {
        Layer layer;
        for (const Figure& figure : def.layers[i]) {
            if (const auto* rect = std::get_if<RectFigure>(&figure))
                drawRect(layer, *rect);
            else if (const auto* picture = std::get_if<PictureFigure>(&figure))
                drawPicture(layer, *picture, bitmaps);
            else
                drawArt(layer, std::get<ArtFigure>(figure), sources);
        }
        // Once raised to 3, the version stays 3 for the remaining layers.
        if (translucent(layer.styles))
            shape.version = 3;
        // The first layer's arrays become the shape's own.
        if (i == 0)
            shape.styles = layer.styles;
        else // on a record of its own: indices beside it would be written with the old arrays' bit widths
            shape.records.push_back(swf::StyleChange { .newStyles = layer.styles });
        for (const swf::ShapeRecord& record : layer.records)
            shape.records.push_back(record);
        // Every layer must draw at least one figure so that its bounds are set, and the shape
        // needs at least one layer for the bounds used below.
        extend(bounds, *layer.bounds);
    }
    shape.bounds = *bounds;
    return shape;
}

} // namespace moviec
