/*
 * Flattens the stage's display tree into a list of shapes and text fields, each with its full
 * transform to stage pixels, and compares two such lists to find the stage rectangles to redraw.
 * collectDrawList walks children depth first, so list order is stacking order. changedAreas pairs
 * each new item with an unused equal old one and takes the ink bounds of everything left unpaired
 * on either side, plus every web view viewport. When surviving items change their stacking order,
 * it returns the whole stage instead.
 */
#include "render/DrawList.h"

#include "runtime/Shape.h"
#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// An invisible object hides its whole subtree. The object's own matrix is applied before its
// parent's, so m maps the object's coordinates straight to stage pixels. Objects that are neither
// a shape, a text field nor a container add nothing.
void collect(const rt::DisplayObject& object, const rt::Matrix& parent, DrawList& list)
{
    if (!object.visible())
        return;
    rt::Matrix m = object.matrix().then(parent);
    if (const auto* shape = dynamic_cast<const rt::Shape*>(&object)) {
        list.items.push_back({ &shape->definition(), nullptr, {}, m });
    } else if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        // The text is copied into the item, so a change of text alone makes the item unequal to
        // the last frame's.
        list.items.push_back({ nullptr, &field->definition(), field->text(), m });
    } else if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children())
            collect(*child, m, list);
    }
}

// The box must hold all four transformed corners, since a rotation or skew can move any of them to
// an extreme; for example, a quarter turn of a 10 by 5 box gives a 5 by 10 box.
rt::Rectangle transformedBounds(const rt::Matrix& m, double x0, double y0, double x1, double y1)
{
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (rt::Point corner : { rt::Point { x0, y0 }, { x1, y0 }, { x0, y1 }, { x1, y1 } }) {
        rt::Point p = m.apply(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

} // namespace

DrawList collectDrawList(rt::Stage& stage)
{
    DrawList list;
    for (const auto& child : stage.children())
        collect(*child, rt::Matrix {}, list);
    // Viewports lying wholly off the stage are left out, so they add no changed areas.
    for (const auto& view : stage.webViews())
        if (viewportOnStage(view->viewPort(), stage))
            list.overlays.push_back(view->viewPort());
    return list;
}

bool viewportOnStage(const rt::Rectangle& v, const rt::Stage& stage)
{
    return v.width > 0 && v.height > 0 && v.x < stage.stageWidth && v.y < stage.stageHeight
        && v.x + v.width > 0 && v.y + v.height > 0;
}

rt::Rectangle inkBounds(const DrawItem& item)
{
    // Definitions are in twips; px turns them into the item's pixels before the matrix is applied.
    const double px = 1.0 / swf::kTwipsPerPixel;
    double x0, y0, x1, y1, reach;
    if (item.shape) {
        const swf::Rect& b = item.shape->bounds;
        x0 = b.xMin * px, y0 = b.yMin * px, x1 = b.xMax * px, y1 = b.yMax * px;
        // Bounds should hold the lines already; a writer that left them out
        // must not leave stale edges behind.
        uint16_t widest = 0;
        auto widen = [&](const swf::Styles& styles) {
            for (const auto& line : styles.lines)
                widest = std::max(widest, line.width);
        };
        widen(item.shape->styles);
        for (const auto& record : item.shape->records)
            if (const auto* change = std::get_if<swf::StyleChange>(&record); change && change->newStyles)
                widen(*change->newStyles);
        reach = widest * px / 2;
    } else {
        const swf::Rect& b = item.field->bounds;
        x0 = b.xMin * px, y0 = b.yMin * px, x1 = b.xMax * px, y1 = b.yMax * px;
        // Glyphs may overhang the field's box: italics, the fallback face.
        reach = item.field->fontHeight * px / 2;
    }
    // The reach is added in item space before transforming, so it scales with the item.
    rt::Rectangle r = transformedBounds(item.matrix, x0 - reach, y0 - reach, x1 + reach, y1 + reach);
    // One more stage pixel on each side covers antialiased edges.
    const double aa = 1;
    return { r.x - aa, r.y - aa, r.width + 2 * aa, r.height + 2 * aa };
}

std::vector<rt::Rectangle> changedAreas(const DrawList& before, const DrawList& after, const rt::Stage& stage)
{
    std::vector<rt::Rectangle> areas;
    // kept marks old items already paired, so two identical items in both lists pair one to one
    // rather than both pairing with the first.
    std::vector<bool> kept(before.items.size(), false);
    std::vector<size_t> keptOrder; // indices into `before`, in the order `after` draws them
    for (const DrawItem& item : after.items) {
        // Equality means the same definition, text and matrix. A moved item finds no match, so its
        // new ink is added here and its old ink further down.
        auto match = std::find_if(before.items.begin(), before.items.end(),
            [&](const DrawItem& old) { return !kept[size_t(&old - before.items.data())] && old == item; });
        if (match == before.items.end()) {
            areas.push_back(inkBounds(item));
        } else {
            size_t index = size_t(match - before.items.begin());
            kept[index] = true;
            keptOrder.push_back(index);
        }
    }
    // Items that stayed but changed places in the stacking: everything may look different.
    if (!std::is_sorted(keptOrder.begin(), keptOrder.end()))
        return { { 0, 0, stage.stageWidth, stage.stageHeight } };
    for (size_t i = 0; i < before.items.size(); ++i)
        if (!kept[i])
            areas.push_back(inkBounds(before.items[i]));
    // Both frames' viewports are added, which covers a view that moved or went away as well as one
    // that stayed.
    areas.insert(areas.end(), before.overlays.begin(), before.overlays.end());
    areas.insert(areas.end(), after.overlays.begin(), after.overlays.end());
    return areas;
}

} // namespace render
