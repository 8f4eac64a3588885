#pragma once

// The game's classes by qualified name ("Quindorra_fla.MainTimeline",
// "z_cat"). Timeline classes come with a factory; sound classes are made by
// the game's own code and are registered so a movie can bind to them.

#include "runtime/Object.h"

#include <functional>
#include <map>
#include <string>

namespace rt {

class MovieClip;

class ClassRegistry {
public:
    using ClipFactory = std::function<Ref<MovieClip>()>;

    void addClip(const std::string& qualifiedName, ClipFactory factory);
    void addSound(const std::string& qualifiedName);

    // The factory of a timeline class, or null.
    const ClipFactory* clip(const std::string& qualifiedName) const;
    bool isSound(const std::string& qualifiedName) const;

private:
    std::map<std::string, ClipFactory> clips_;
    std::map<std::string, bool> sounds_;
};

} // namespace rt
