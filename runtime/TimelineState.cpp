/*
 * Replays a timeline's place and remove tags once, at construction, into a complete list of
 * placements for every frame, so any frame is read directly without replaying earlier ones. A map
 * keyed by depth carries the standing placements from frame to frame and keeps each frame's list
 * in depth order.
 */
#include "runtime/TimelineState.h"

#include <algorithm>
#include <map>

namespace rt {

Matrix toMatrix(const swf::Matrix& m)
{
    const double s = 1.0 / swf::kTwipsPerPixel;
    return { m.a(), m.b(), m.c(), m.d(), m.translateX * s, m.translateY * s };
}

TimelineState::TimelineState(const swf::Timeline& timeline)
{
    std::map<int, Placement> standing;
    for (const swf::Frame& frame : timeline) {
        for (const swf::ControlTag* tag : frame.tags) {
            if (const auto* place = std::get_if<swf::PlaceObject2>(tag)) {
                auto it = standing.find(place->depth);
                // A move onto an empty depth falls to the next branch, which places the object
                // only if the tag names a character.
                if (place->move && it != standing.end()) {
                    Placement& p = it->second;
                    if (place->characterId) {
                        // A new character at the depth is a new object.
                        p.characterId = *place->characterId;
                        p.ratio = place->ratio;
                    } else if (place->ratio) {
                        p.ratio = place->ratio;
                    }
                    if (place->matrix)
                        p.matrix = toMatrix(*place->matrix);
                    if (place->name)
                        p.name = place->name;
                } else if (place->characterId) {
                    Placement p;
                    p.depth = place->depth;
                    p.characterId = *place->characterId;
                    p.ratio = place->ratio;
                    p.name = place->name;
                    if (place->matrix)
                        p.matrix = toMatrix(*place->matrix);
                    standing[place->depth] = p;
                }
            } else if (const auto* remove = std::get_if<swf::RemoveObject2>(tag)) {
                standing.erase(remove->depth);
            }
        }
        std::vector<Placement> placements;
        for (const auto& [depth, p] : standing)
            placements.push_back(p);
        frames_.push_back(std::move(placements));
        labels_.push_back(frame.label);
    }
    // Keeps totalFrames() at least 1, so frame(0) and label(0) are valid even for an empty
    // timeline.
    if (frames_.empty()) {
        frames_.emplace_back();
        labels_.emplace_back();
    }
}

int TimelineState::frameOfLabel(const std::string& label) const
{
    // The first frame carrying the label wins; unlabelled frames hold nullopt and never match.
    auto it = std::find(labels_.begin(), labels_.end(), std::optional<std::string>(label));
    return it == labels_.end() ? -1 : int(it - labels_.begin());
}

} // namespace rt
