/*
 * Builds the index for playing a parsed movie. Library scans the tags once, indexing characters by
 * id and side tables by the id they refer to, and copies the control tags into its own list. The
 * main timeline is built only after that list is complete, because its frames point into it. A
 * second scan then applies the scene label data and builds each sprite's timeline from that
 * sprite's own tags in the movie.
 */
#include "swf/Movie.h"

namespace swf {

namespace {

template <class... Fs> struct Overloaded : Fs... {
    using Fs::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

std::optional<ControlTag> asControlTag(const Tag& tag)
{
    // Copies the tag out when it is one of the five control kinds; every other kind gives nullopt.
    return std::visit(Overloaded {
                          [](const PlaceObject2& t) -> std::optional<ControlTag> { return t; },
                          [](const RemoveObject2& t) -> std::optional<ControlTag> { return t; },
                          [](const FrameLabel& t) -> std::optional<ControlTag> { return t; },
                          [](const ShowFrame& t) -> std::optional<ControlTag> { return t; },
                          [](const SoundStreamHead& t) -> std::optional<ControlTag> { return t; },
                          [](const auto&) -> std::optional<ControlTag> { return std::nullopt; },
                      },
        tag);
}

std::optional<uint16_t> characterId(const Tag& tag)
{
    return std::visit(Overloaded {
                          [](const DefineShape& t) -> std::optional<uint16_t> { return t.id; },
                          [](const DefineBitsLossless& t) -> std::optional<uint16_t> { return t.id; },
                          [](const DefineSound& t) -> std::optional<uint16_t> { return t.id; },
                          [](const DefineFont3& t) -> std::optional<uint16_t> { return t.id; },
                          [](const DefineEditText& t) -> std::optional<uint16_t> { return t.id; },
                          [](const DefineSprite& t) -> std::optional<uint16_t> { return t.id; },
                          [](const auto&) -> std::optional<uint16_t> { return std::nullopt; },
                      },
        tag);
}

// Gives null both when the id is unknown and when it names another kind of character, as when
// shape() is asked for a sound's id.
template <class T> const T* lookup(const std::map<uint16_t, const Tag*>& characters, uint16_t id)
{
    auto it = characters.find(id);
    return it == characters.end() ? nullptr : std::get_if<T>(it->second);
}

} // namespace

Timeline buildTimeline(const std::vector<ControlTag>& tags)
{
    Timeline timeline;
    Frame current;
    for (const ControlTag& tag : tags) {
        if (std::holds_alternative<ShowFrame>(tag)) {
            // A frame ends at its ShowFrame; tags after the last ShowFrame stay in current and are
            // dropped.
            timeline.push_back(std::move(current));
            current = Frame {};
        } else if (const auto* label = std::get_if<FrameLabel>(&tag)) {
            // The label tag also stays in the frame's tag list; a second label in the same frame
            // replaces the first.
            current.label = label->name;
            current.tags.push_back(&tag);
        } else {
            // Frames hold pointers into `tags`, so that vector must outlive the timeline and stay
            // unchanged.
            current.tags.push_back(&tag);
        }
    }
    return timeline;
}

Library::Library(const Movie& movie)
    : movie_(&movie)
{
    for (const Tag& tag : movie.tags) {
        // emplace keeps the first tag of a repeated id, while the side tables below keep the last.
        if (auto id = characterId(tag))
            characters_.emplace(*id, &tag);
        if (auto control = asControlTag(tag))
            mainTags_.push_back(std::move(*control));
        if (const auto* zones = std::get_if<DefineFontAlignZones>(&tag))
            zones_[zones->fontId] = zones;
        if (const auto* settings = std::get_if<CSMTextSettings>(&tag))
            textSettings_[settings->textId] = settings;
        if (const auto* symbols = std::get_if<SymbolClass>(&tag))
            for (const auto& [id, name] : symbols->symbols)
                classNames_[id] = name;
        if (const auto* bg = std::get_if<SetBackgroundColor>(&tag))
            background_ = bg->color;
    }
    // Built after the loop because each push_back into mainTags_ could move its elements and leave
    // frame pointers dangling.
    main_ = buildTimeline(mainTags_);
    for (const Tag& tag : movie.tags) {
        if (const auto* labels = std::get_if<DefineSceneAndFrameLabelData>(&tag))
            for (const auto& entry : labels->frameLabels)
                if (entry.frame < main_.size())
                    main_[entry.frame].label = entry.name;
        if (const auto* sprite = std::get_if<DefineSprite>(&tag))
            sprites_.emplace(sprite->id, buildTimeline(sprite->tags));
    }
}

const DefineShape* Library::shape(uint16_t id) const
{
    return lookup<DefineShape>(characters_, id);
}
const DefineSprite* Library::sprite(uint16_t id) const
{
    return lookup<DefineSprite>(characters_, id);
}
const DefineEditText* Library::editText(uint16_t id) const
{
    return lookup<DefineEditText>(characters_, id);
}
const DefineFont3* Library::font(uint16_t id) const
{
    return lookup<DefineFont3>(characters_, id);
}
const DefineBitsLossless* Library::bitmap(uint16_t id) const
{
    return lookup<DefineBitsLossless>(characters_, id);
}
const DefineSound* Library::sound(uint16_t id) const
{
    return lookup<DefineSound>(characters_, id);
}

const DefineFontAlignZones* Library::alignZones(uint16_t fontId) const
{
    auto it = zones_.find(fontId);
    return it == zones_.end() ? nullptr : it->second;
}

const CSMTextSettings* Library::textSettings(uint16_t textId) const
{
    auto it = textSettings_.find(textId);
    return it == textSettings_.end() ? nullptr : it->second;
}

const std::string* Library::className(uint16_t id) const
{
    auto it = classNames_.find(id);
    return it == classNames_.end() ? nullptr : &it->second;
}

const Timeline& Library::spriteTimeline(uint16_t id) const
{
    // Unknown ids get one shared empty timeline, so callers need no null check.
    static const Timeline empty;
    auto it = sprites_.find(id);
    return it == sprites_.end() ? empty : it->second;
}

} // namespace swf
