#pragma once

// What a frame draws, flattened: every visible shape and text field in
// stacking order with its transform to the stage, and the viewports of the
// web views drawn above them. Comparing two frames' lists tells which parts
// of the stage changed, so only those need drawing again.

#include "runtime/Geometry.h"
#include "runtime/Stage.h"
#include "swf/Movie.h"

#include <string>
#include <vector>

namespace render {

struct DrawItem {
    const swf::DefineShape* shape = nullptr; // either a shape
    const swf::DefineEditText* field = nullptr; // or a text field with its text
    std::string text;
    rt::Matrix matrix; // to stage pixels
    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    std::vector<DrawItem> items; // bottom first
    std::vector<rt::Rectangle> overlays;
};

DrawList collectDrawList(rt::Stage& stage);

// Whether a web view's viewport lies at least partly on the stage.
bool viewportOnStage(const rt::Rectangle& viewport, const rt::Stage& stage);

// Stage rectangles that together cover everything drawn differently in
// `after` than in `before`: items that came, went or moved, and every web
// view's viewport (its page may have changed on its own).
std::vector<rt::Rectangle> changedAreas(
    const DrawList& before, const DrawList& after, const rt::Stage& stage);

// Where an item can put ink, in stage pixels, antialiasing included.
rt::Rectangle inkBounds(const DrawItem& item);

} // namespace render
