/*
 * Turns a shape's edge records into layers of fill contours and stroked runs. buildShapeLayers
 * walks the records, keeping the pen position and the current fill0, fill1 and line styles, and
 * hands each edge to a LayerBuilder. Whenever a style change brings a new style array, it starts a
 * new builder. The builder files each edge under the fills on its two sides and adds it to a run
 * for its line style. finish then links each fill's edges into contours with chain.
 */
#include "render/ShapeGeometry.h"

#include <map>
#include <unordered_map>

namespace render {

namespace {

// The start point of the edge; `to` holds its control point and end point.
struct Edge {
    int32_t fromX, fromY;
    Segment to;
};

// Swaps the start and end points. A curve keeps the same control point, because a quadratic traced
// backwards has the same control point.
Edge reversed(const Edge& e)
{
    return { e.to.x, e.to.y, { e.to.controlX, e.to.controlY, e.fromX, e.fromY, e.to.curved } };
}

// Packs x into the high 32 bits and y into the low 32 bits. Casting through uint32_t keeps
// negative values distinct, so (-1, 0) gives 0xFFFFFFFF00000000.
uint64_t pointKey(int32_t x, int32_t y)
{
    return uint64_t(uint32_t(x)) << 32 | uint32_t(y);
}

// Edges carry their fill on either side in any order; chaining them end to
// start gives closed contours. Each edge is oriented with its fill on one
// side (fill1 edges as drawn, fill0 edges reversed) so that the chain can
// follow them; the even-odd rule then makes the contours' direction moot.
std::vector<Contour> chain(const std::vector<Edge>& edges)
{
    // Several edges can start at the same point. takeFrom returns the first of them that is not
    // yet used, so each edge ends up in exactly one contour.
    std::unordered_map<uint64_t, std::vector<size_t>> byStart;
    for (size_t i = 0; i < edges.size(); ++i)
        byStart[pointKey(edges[i].fromX, edges[i].fromY)].push_back(i);
    std::vector<bool> used(edges.size(), false);
    auto takeFrom = [&](int32_t x, int32_t y) -> const Edge* {
        auto it = byStart.find(pointKey(x, y));
        if (it == byStart.end())
            return nullptr;
        for (size_t i : it->second)
            if (!used[i]) {
                used[i] = true;
                return &edges[i];
            }
        return nullptr;
    };

    std::vector<Contour> contours;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (used[i])
            continue;
        used[i] = true;
        // Each unused edge starts a new contour, which then follows the edges starting where the
        // last one ended. For example, A (0,0)->(10,0) and B (10,0)->(0,0) give one contour from
        // (0,0) with segments ending at (10,0) and (0,0).
        Contour c { edges[i].fromX, edges[i].fromY, { edges[i].to } };
        // A run that never comes back is closed by the fill with a straight
        // line, which is the most a broken shape can ask for.
        while (c.segments.back().x != c.startX || c.segments.back().y != c.startY) {
            const Edge* next = takeFrom(c.segments.back().x, c.segments.back().y);
            if (!next)
                break;
            c.segments.push_back(next->to);
        }
        contours.push_back(std::move(c));
    }
    return contours;
}

struct LayerBuilder {
    const swf::Styles* styles;
    std::map<uint32_t, std::vector<Edge>> fillEdges;
    std::map<uint32_t, std::vector<Contour>> lineRuns;

    void add(const Edge& e, uint32_t fill0, uint32_t fill1, uint32_t line)
    {
        // An edge with the same fill on both sides, or no fill on either side, bounds no filled
        // area, so it adds no fill edge.
        if (fill0 != fill1) {
            if (fill1)
                fillEdges[fill1].push_back(e);
            if (fill0)
                fillEdges[fill0].push_back(reversed(e));
        }
        if (line) {
            auto& runs = lineRuns[line];
            // An edge extends the latest run of its line style only if it starts where that run
            // ended; otherwise it begins a new run at its own start point.
            bool continues = !runs.empty() && runs.back().segments.back().x == e.fromX
                && runs.back().segments.back().y == e.fromY;
            if (continues)
                runs.back().segments.push_back(e.to);
            else
                runs.push_back({ e.fromX, e.fromY, { e.to } });
        }
    }

    ShapeLayer finish() const
    {
        // Iterating a std::map yields the styles in ascending index order, which is the order
        // ShapeLayer promises.
        ShapeLayer layer { styles, {}, {} };
        for (const auto& [style, edges] : fillEdges)
            layer.fills.push_back({ style, chain(edges) });
        for (const auto& [style, runs] : lineRuns)
            layer.lines.push_back({ style, runs });
        return layer;
    }
};

} // namespace

std::vector<ShapeLayer> buildShapeLayers(const swf::Styles& styles, const swf::ShapeRecords& records)
{
    std::vector<ShapeLayer> layers;
    LayerBuilder builder { &styles, {}, {} };
    int32_t x = 0, y = 0;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    // The records' extra style arrays, taken in order, one for each style change that sets
    // newStyles.
    auto nextStyles = records.styleArrays().begin();
    for (const auto& record : records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->newStyles) {
                // A new style array ends the current layer. The styles reset to 0 because later
                // indices refer to the new array.
                layers.push_back(builder.finish());
                builder = { &*nextStyles++, {}, {} };
                fill0 = fill1 = line = 0;
            }
            if (change->moveTo) {
                x = change->moveTo->first;
                y = change->moveTo->second;
            }
            if (change->fill0)
                fill0 = *change->fill0;
            if (change->fill1)
                fill1 = *change->fill1;
            if (change->line)
                line = *change->line;
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            // The deltas are relative to the pen. A straight edge leaves its control point at zero
            // and never reads it.
            Edge e { x, y, { 0, 0, x + edge->dx, y + edge->dy, false } };
            builder.add(e, fill0, fill1, line);
            x = e.to.x;
            y = e.to.y;
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // The control point is relative to the pen, and the anchor is relative to the control
            // point. For example, pen (100,100), control delta (10,0) and anchor delta (0,10) give
            // control (110,100) and end (110,110).
            int32_t cx = x + curve->controlDx, cy = y + curve->controlDy;
            Edge e { x, y, { cx, cy, cx + curve->anchorDx, cy + curve->anchorDy, true } };
            builder.add(e, fill0, fill1, line);
            x = e.to.x;
            y = e.to.y;
        }
    }
    // The last layer is always pushed, so the result holds at least one layer even when no record
    // brings new styles.
    layers.push_back(builder.finish());
    return layers;
}

} // namespace render
