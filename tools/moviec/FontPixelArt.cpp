/*
 * Traces pixel art into an outline of straight contours. Each side of a filled pixel that borders
 * an empty cell, or the edge of the grid, becomes a directed edge. The edges are indexed by their
 * start vertex, and a walk from each unused edge follows them until it returns to its start,
 * keeping only the corners. Lattice vertices become points by scaling column and row by the pixel
 * size, with row baselineRow mapped to y 0.
 */
#include "tools/moviec/FontPixelArt.h"

#include <map>
#include <utility>

namespace moviec {

namespace {

using Vertex = std::pair<int, int>; // column, row on the pixel lattice

// used marks an edge already taken into a contour, so each edge is walked once.
struct Edge {
    Vertex from, to;
    bool used = false;
};

// Cells outside the rows, or past a row's own length, count as empty, so rows may differ in
// length.
bool filled(const std::vector<std::string>& rows, int column, int row)
{
    return row >= 0 && row < int(rows.size()) && column >= 0 && column < int(rows[row].size())
        && rows[row][column] == '#';
}

bool inLine(Vertex a, Vertex b, Vertex c)
{
    return (a.first == b.first && b.first == c.first) || (a.second == b.second && b.second == c.second);
}

} // namespace

Outline pixelOutline(const std::vector<std::string>& rows, int baselineRow, double pixel)
{
    // Each filled pixel contributes the sides that face an empty neighbour,
    // all turning the same way, so they chain into closed boundaries.
    std::vector<Edge> edges;
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[r].size()); ++c) {
            if (!filled(rows, c, r))
                continue;
            if (!filled(rows, c, r - 1))
                edges.push_back({ { c, r }, { c + 1, r } });
            if (!filled(rows, c + 1, r))
                edges.push_back({ { c + 1, r }, { c + 1, r + 1 } });
            if (!filled(rows, c, r + 1))
                edges.push_back({ { c + 1, r + 1 }, { c, r + 1 } });
            if (!filled(rows, c - 1, r))
                edges.push_back({ { c, r + 1 }, { c, r } });
        }
    }
    std::multimap<Vertex, size_t> leaving;
    for (size_t i = 0; i < edges.size(); ++i)
        leaving.emplace(edges[i].from, i);

    // With baselineRow 7 and pixel 4, vertex row 7 maps to y 0 and row 0 maps to y -28, and x is
    // the column times 4.
    auto point = [&](Vertex v) { return Point { v.first * pixel, (v.second - baselineRow) * pixel }; };
    Outline outline;
    for (Edge& first : edges) {
        if (first.used)
            continue;
        std::vector<Vertex> corners { first.from };
        Edge* edge = &first;
        while (true) {
            edge->used = true;
            const Vertex to = edge->to;
            // Arriving back at the walk's first vertex closes the contour; that vertex is already
            // the first corner, so it is not pushed again.
            if (to == first.from)
                break;
            // Keep only the corners: a vertex in line with its neighbours goes.
            if (corners.size() >= 2 && inLine(corners[corners.size() - 2], corners.back(), to))
                corners.pop_back();
            corners.push_back(to);
            Edge* next = nullptr;
            // Where two pixels touch only at a corner, two edges leave the same vertex; the first
            // unused one in insertion order is taken.
            for (auto [it, end] = leaving.equal_range(to); it != end; ++it) {
                if (!edges[it->second].used) {
                    next = &edges[it->second];
                    break;
                }
            }
            if (!next)
                break;
            edge = next;
        }
        // The walk may have started, or ended, in the middle of a side.
        if (corners.size() > 2 && inLine(corners[corners.size() - 2], corners.back(), corners.front()))
            corners.pop_back();
        if (corners.size() > 2 && inLine(corners.back(), corners.front(), corners[1]))
            corners.erase(corners.begin());
        outline.moveTo(point(corners.front()));
        for (size_t i = 1; i < corners.size(); ++i)
            outline.lineTo(point(corners[i]));
    }
    return outline;
}

} // namespace moviec
