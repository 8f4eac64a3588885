/*
 * Drives a clip through the frames of its timeline. Each frame entered re-places children from the
 * frame's Placement list, then runs the entry scripts of clips that placement created, then runs
 * this clip's own script for the frame. Frames are 0-based inside and 1-based for scripts. New
 * clips wait in fresh_ until their parent has finished placing, so a new child's frame-0 script
 * runs before its parent's frame script.
 */
#include "runtime/MovieClip.h"

#include "runtime/Errors.h"
#include "runtime/Timelines.h"

#include <algorithm>
#include <cmath>

namespace rt {

int MovieClip::totalFrames() const
{
    // Without an attached timeline, a clip counts as one frame.
    return state_ ? state_->totalFrames() : 1;
}

const std::optional<std::string>& MovieClip::currentFrameLabel() const
{
    static const std::optional<std::string> none;
    return state_ ? state_->label(frame_) : none;
}

void MovieClip::addFrameScript(std::initializer_list<std::pair<int, std::function<void()>>> scripts)
{
    for (const auto& [index, script] : scripts)
        scripts_[index] = script;
}

int MovieClip::resolveFrame(const Value& frame) const
{
    if (frame.isString()) {
        int index = state_ ? state_->frameOfLabel(frame.string()) : -1;
        if (index < 0)
            throw ScriptError(2109, "Frame label " + frame.string() + " not found in scene.");
        return index;
    }
    double n = std::floor(frame.toNumber());
    if (std::isnan(n))
        throw ScriptError(2109, "Frame label " + frame.toString() + " not found in scene.");
    // Numbers are floored and clamped to 1..totalFrames before becoming 0-based: with 5 frames,
    // 7.9 gives index 4 and 0 gives index 0.
    return int(std::clamp(n, 1.0, double(totalFrames()))) - 1;
}

void MovieClip::gotoAndStop(const Value& frame, const Value&)
{
    int index = resolveFrame(frame);
    playing_ = false;
    // Going to the current frame neither re-places children nor reruns its script.
    if (index != frame_)
        enterFrame(index);
}

void MovieClip::gotoAndPlay(const Value& frame, const Value&)
{
    int index = resolveFrame(frame);
    playing_ = true;
    if (index != frame_)
        enterFrame(index);
}

void MovieClip::tick()
{
    if (!playing_ || totalFrames() <= 1)
        return;
    enterFrame(frame_ + 1 < totalFrames() ? frame_ + 1 : 0);
}

void MovieClip::attachTimeline(Timelines& timelines, const TimelineState& state)
{
    timelines_ = &timelines;
    state_ = &state;
    frame_ = 0;
    // Places frame 0 without running scripts; runEntryScripts runs them later.
    placeFrame(0);
}

void MovieClip::runEntryScripts()
{
    // Taken out and cleared before the loop, so clips created while these scripts run land in
    // fresh_ for a later round.
    auto fresh = std::move(fresh_);
    fresh_.clear();
    for (auto& clip : fresh)
        clip->runEntryScripts();
    if (frame_ == 0)
        runFrameScript(0);
}

void MovieClip::enterFrame(int index)
{
    frame_ = index;
    markDisplayChanged();
    if (state_)
        placeFrame(index);
    auto fresh = std::move(fresh_);
    fresh_.clear();
    for (auto& clip : fresh)
        clip->runEntryScripts();
    // A child's script may already have moved this clip elsewhere.
    if (frame_ == index)
        runFrameScript(index);
}

void MovieClip::runFrameScript(int index)
{
    auto it = scripts_.find(index);
    if (it == scripts_.end())
        return;
    // Copied because the script may call addFrameScript for its own frame and so destroy the
    // function it is running in.
    auto script = it->second; // the script may replace its own registration
    runScript(script);
}

void MovieClip::placeFrame(int index)
{
    const std::vector<Placement>& wanted = state_->frame(index);

    // Objects whose placement does not stand in the new frame go.
    std::vector<int> gone;
    // Depths are collected first and removed afterwards, since removing while iterating children()
    // would invalidate the loop. A child the timeline did not place never stands, so it is removed
    // too.
    for (const auto& child : children()) {
        auto it = std::find_if(
            wanted.begin(), wanted.end(), [&](const Placement& p) { return p.depth == child->depth(); });
        bool stands = it != wanted.end() && child->timelinePlaced_ && it->characterId == child->characterId()
            && it->ratio == child->placedRatio_;
        if (!stands)
            gone.push_back(child->depth());
    }
    for (int depth : gone)
        removeChildAtDepth(depth);

    for (const Placement& p : wanted) {
        if (DisplayObject* existing = childAtDepth(p.depth)) {
            // A script may have moved the object; only a new placement matrix overrides that.
            if (!(existing->placedMatrix_ == p.matrix)) {
                existing->placedMatrix_ = p.matrix;
                existing->setMatrix(p.matrix);
            }
            continue;
        }
        Ref<DisplayObject> object = timelines_->instantiate(p.characterId);
        if (!object)
            continue;
        object->setName(p.name ? *p.name : timelines_->nextInstanceName());
        object->setMatrix(p.matrix);
        object->characterId_ = p.characterId;
        object->timelinePlaced_ = true;
        object->placedRatio_ = p.ratio;
        object->placedMatrix_ = p.matrix;
        addChildAtDepth(object, p.depth);
        // A named placement whose name is a member of this class is assigned to it; a typed member
        // may refuse the object, so the assignment runs as its own script call.
        if (p.name && hasMember(*p.name))
            runScript([&] { setMember(*p.name, Value(object)); });
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(object))
            fresh_.push_back(std::move(clip));
    }
}

} // namespace rt
