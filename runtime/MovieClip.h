#pragma once

// A timeline clip. Entering a frame places its objects by depth (new
// placements become new instances; objects standing through the frame stay
// the same objects), fills the clip's public members named by the
// placements, runs the entry scripts of the clips it just created, then its
// own frame script, all before the frame can be drawn.

#include "runtime/DisplayObjectContainer.h"
#include "runtime/TimelineState.h"

#include <functional>
#include <map>

namespace rt {

class Timelines;

class MovieClip : public Sprite {
public:
    std::string className() const override { return "flash.display::MovieClip"; }

    int currentFrame() const { return frame_ + 1; } // counted from 1
    int totalFrames() const;
    const std::optional<std::string>& currentFrameLabel() const;
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // `frame` is a number counted from 1 or a frame label; `scene` must be null.
    // A jump to another frame enters it and runs its script before returning;
    // to the frame already shown it enters nothing. gotoAndPlay sets the clip
    // playing first, so a `stop` in the frame's script wins.
    void gotoAndStop(const Value& frame, const Value& scene = Null {});
    void gotoAndPlay(const Value& frame, const Value& scene = Null {});

    // Frame scripts by 0-based frame index; a later registration for the
    // same index replaces the earlier one.
    void addFrameScript(std::initializer_list<std::pair<int, std::function<void()>>> scripts);

    // Player side: give the clip its timeline and build frame 1 (no scripts yet).
    void attachTimeline(Timelines& timelines, const TimelineState& state);
    // Runs the scripts owed for frame 1 after the clip joined its parent.
    void runEntryScripts();
    // One frame tick: a playing clip of more than one frame advances,
    // wrapping from its last frame to frame 1.
    void tick();

private:
    int resolveFrame(const Value& frame) const;
    void enterFrame(int index);
    void placeFrame(int index);
    void runFrameScript(int index);

    Timelines* timelines_ = nullptr;
    const TimelineState* state_ = nullptr;
    int frame_ = 0;
    bool playing_ = true;
    std::map<int, std::function<void()>> scripts_;
    std::vector<Ref<MovieClip>> fresh_; // clips created by the last placement
};

} // namespace rt
