/*
 * Turns character ids into display objects and caches parsed sprite timelines. The constructor
 * rejects a movie whose class bindings disagree with the registry before any object is built, and
 * createMainTimeline and instantiate then rely on those checks. Sprite timelines are parsed only
 * when first asked for.
 */
#include "runtime/Timelines.h"

#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

namespace rt {

Timelines::Timelines(const swf::Library& library, const ClassRegistry& registry)
    : library_(&library)
    , registry_(&registry)
    , main_(library.mainTimeline())
{
    for (const auto& [id, name] : library.classNames()) {
        // Id 0 is the main timeline, which counts as a timeline like any sprite; an id that is
        // both a sprite and a sound must pass both checks.
        bool timeline = id == 0 || library.sprite(id);
        bool sound = library.sound(id) != nullptr;
        if (timeline && !registry.clip(name))
            throw LoadError("The movie binds character " + std::to_string(id) + " to the class " + name
                + ", which the game does not define as a timeline class.");
        if (sound && !registry.isSound(name))
            throw LoadError("The movie binds sound " + std::to_string(id) + " to the class " + name
                + ", which the game does not define as a sound class.");
        if (!timeline && !sound)
            throw LoadError("The movie binds the class " + name + " to character " + std::to_string(id)
                + ", which is neither a sprite nor a sound.");
    }
    if (!library.className(0))
        throw LoadError("The movie names no document class for its main timeline.");
}

const TimelineState& Timelines::sprite(uint16_t id)
{
    auto it = sprites_.find(id);
    // Parsed once per id; std::map keeps its elements in place, so references returned earlier
    // stay valid as more sprites are cached.
    if (it == sprites_.end())
        it = sprites_.emplace(id, TimelineState(library_->spriteTimeline(id))).first;
    return it->second;
}

Ref<MovieClip> Timelines::createMainTimeline()
{
    // className(0) was checked in the constructor.
    Ref<MovieClip> root = (*registry_->clip(*library_->className(0)))();
    root->attachTimeline(*this, main_);
    return root;
}

Ref<DisplayObject> Timelines::instantiate(uint16_t characterId)
{
    // Shapes are tried first, then edit texts, then sprites; any other id gives null.
    if (const auto* shape = library_->shape(characterId))
        return make<Shape>(*shape);
    if (const auto* text = library_->editText(characterId))
        return make<TextField>(*text);
    if (library_->sprite(characterId)) {
        const std::string* name = library_->className(characterId);
        Ref<MovieClip> clip = name ? (*registry_->clip(*name))() : make<MovieClip>();
        clip->attachTimeline(*this, sprite(characterId));
        return clip;
    }
    return nullptr;
}

} // namespace rt
