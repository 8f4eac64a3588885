/*
 * Records timeline classes with their factories and sound classes by qualified name in two maps.
 * Registering a name again replaces the earlier factory, and lookups of unknown names give null or
 * false.
 */
#include "runtime/ClassRegistry.h"

namespace rt {

void ClassRegistry::addClip(const std::string& qualifiedName, ClipFactory factory)
{
    clips_[qualifiedName] = std::move(factory);
}

void ClassRegistry::addSound(const std::string& qualifiedName)
{
    sounds_[qualifiedName] = true;
}

const ClassRegistry::ClipFactory* ClassRegistry::clip(const std::string& qualifiedName) const
{
    auto it = clips_.find(qualifiedName);
    return it == clips_.end() ? nullptr : &it->second;
}

bool ClassRegistry::isSound(const std::string& qualifiedName) const
{
    return sounds_.count(qualifiedName) > 0;
}

} // namespace rt
