#pragma once

// Makes display objects from a movie's characters: shapes, text fields, and
// sprites as instances of their bound class (a plain MovieClip when none is
// bound), each with its frame 1 already built. Checks at construction that
// every class binding names a registered class of the right kind.

#include "runtime/ClassRegistry.h"
#include "runtime/DisplayObject.h"
#include "runtime/TimelineState.h"

#include <map>
#include <stdexcept>
#include <string>

namespace rt {

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Timelines {
public:
    Timelines(const swf::Library& library, const ClassRegistry& registry);

    const swf::Library& library() const { return *library_; }
    const TimelineState& mainTimeline() const { return main_; }
    const TimelineState& sprite(uint16_t id);

    // The main timeline as its document class, with frame 1 placed.
    Ref<MovieClip> createMainTimeline();
    // Null for characters that cannot be placed (fonts, sounds, bitmaps).
    Ref<DisplayObject> instantiate(uint16_t characterId);
    // "instance1", "instance2"... for objects placed without a name, counted
    // per player so names never depend on what ran before.
    std::string nextInstanceName() { return "instance" + std::to_string(++unnamedCount_); }

private:
    const swf::Library* library_;
    const ClassRegistry* registry_;
    TimelineState main_;
    std::map<uint16_t, TimelineState> sprites_;
    uint64_t unnamedCount_ = 0;
};

} // namespace rt
