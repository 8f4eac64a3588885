#pragma once

// What stands on each frame of a timeline: for every frame, the placements
// in depth order as the frame's control tags leave them. Entering a frame
// compares this with what is on display, so playing, jumping forward and
// jumping back share one path.

#include "runtime/Geometry.h"
#include "swf/Movie.h"

#include <optional>
#include <string>
#include <vector>

namespace rt {

struct Placement {
    int depth = 0;
    uint16_t characterId = 0;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    Matrix matrix;

    // An object stays the same object across frames while these hold.
    bool sameInstanceAs(const Placement& o) const
    {
        return depth == o.depth && characterId == o.characterId && ratio == o.ratio;
    }
};

class TimelineState {
public:
    explicit TimelineState(const swf::Timeline& timeline);

    int totalFrames() const { return int(frames_.size()); }
    const std::vector<Placement>& frame(int index) const { return frames_[index]; }
    // 0-based index of the frame with that label, or -1.
    int frameOfLabel(const std::string& label) const;
    const std::optional<std::string>& label(int index) const { return labels_[index]; }

private:
    std::vector<std::vector<Placement>> frames_;
    std::vector<std::optional<std::string>> labels_;
};

Matrix toMatrix(const swf::Matrix& m);

} // namespace rt
