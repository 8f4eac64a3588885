/*
 * Turns a description into a movie by walking the main timeline frame by frame in one
 * MovieBuilder. Characters are defined in description order, each just before the first placement
 * that needs it or a higher id. Each definition is recorded in defined_, classes_, fontNames_ or
 * bitmaps_, and later characters and placements read those maps back. Each sprite gets its own tag
 * list, built by the same placement logic at the moment the sprite is defined. Every frame ends
 * with a SymbolClass for the symbols first defined in it, and build fails if any character is
 * still undefined after the last frame.
 */
#include "tools/moviec/Compiler.h"

#include "tools/moviec/CompilerShapes.h"
#include "tools/moviec/CompilerTexts.h"
#include "tools/moviec/CompilerUnits.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace moviec {

namespace {

// Merges several lambdas into one visitor whose call operator is chosen by argument type, as
// define passes it to std::visit.
template <class... Fs> struct Overloaded : Fs... {
    using Fs::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

// No timeline of the movie streams sound, but each announces that it has
// none in its first frame.
swf::SoundStreamHead noStream(int version)
{
    // Only the version is set and every other field keeps its default; the main timeline passes 1
    // and each sprite passes 2.
    return { .version = version };
}

// Wraps value in a start and end tag of name, so element("a", "b") gives <a>b</a>; value is
// inserted as is.
std::string element(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

// Fixed authoring facts from the description, so that the same sources give
// the same bytes.
std::string metadataPacket(const MetadataDef& metadata)
{
    // The namespaces are declared once on the Description element, followed by the five elements
    // in a fixed order; only the title is constant, and the rest comes from the description's
    // metadata.
    return std::string("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                       " xmlns:dcterms=\"http://purl.org/dc/terms/\" xmlns:moviec=\"urn:quindorra:moviec\">")
        + element("dc:title", "Quindorra") + element("moviec:tool", metadata.tool)
        + element("dcterms:created", metadata.created) + element("dcterms:modified", metadata.modified)
        + element("dc:identifier", metadata.document) + "</rdf:Description></rdf:RDF>";
}

// The code tag carries no code: a zero word, then the digest that ties this
// movie to the game's classes. Lazy initialisation, as the classes are bound
// by name only when a timeline places their symbols.
swf::DoABC codeTag(const std::array<uint8_t, 20>& digest)
{
    // Data is 4 + 20 = 24 bytes: the vector starts all zero, and the copy fills bytes 4 to 23,
    // leaving the first four as the zero word.
    constexpr uint32_t kLazyInitialize = 1;
    swf::DoABC tag { .flags = kLazyInitialize, .data = std::vector<uint8_t>(4 + digest.size()) };
    std::copy(digest.begin(), digest.end(), tag.data.begin() + 4);
    return tag;
}

// Holds the state of one compilation; build resets neither next_ nor the maps, so compileMovie
// uses a fresh builder for each movie.
class MovieBuilder {
public:
    MovieBuilder(
        const Description& description, const CompilerSources& sources, const CompilerSettings& settings)
        : description_(description)
        , sources_(sources)
        , shopUrl_("http://" + settings.shopHost + description.shopPath)
    {
    }

    swf::Movie build()
    {
        swf::Movie movie;
        // Sizes go in twips, and the frame rate is stored as 8.8 fixed point rounded to nearest:
        // 24 fps becomes 24 * 256 = 6144, and 12.5 fps becomes 3200.
        movie.header = { .version = description_.version,
            .frameSize = { 0, twips(description_.width), 0, twips(description_.height) },
            .frameRate = static_cast<uint16_t>(std::lround(description_.frameRate * 256)),
            .frameCount = static_cast<uint16_t>(description_.main.frameCount) };
        // tags_ points into the local movie so that emit and the bitmap lookup can reach the
        // growing list; it is only used while build runs.
        tags_ = &movie.tags;
        emit(swf::FileAttributes { description_.fileAttributes });
        emit(swf::Metadata { metadataPacket(description_.metadata) });
        emit(swf::SetBackgroundColor { description_.background });
        emit(sceneAndLabels());
        emit(noStream(1));

        const TimelineDef& main = description_.main;
        // One iterator advances alongside the frame number, so frames must be sorted by number
        // without duplicates; frames with no FrameDef get only a ShowFrame.
        auto frame = main.frames.begin();
        for (int number = 1; number <= main.frameCount; ++number) {
            // Only the ids defined while this frame's items are emitted go into this frame's
            // SymbolClass.
            definedInFrame_.clear();
            if (frame != main.frames.end() && frame->number == number) {
                if (frame->label)
                    emit(swf::FrameLabel { *frame->label });
                for (const FrameItem& item : frame->items)
                    emitMainItem(item, number - 1);
                ++frame;
            }
            // The code tag follows frame 1's placements and definitions and precedes its
            // SymbolClass and ShowFrame.
            if (number == 1)
                emit(codeTag(description_.digest));
            // A frame that defines no classed symbol gets no SymbolClass, except frame 1 when the
            // main timeline has a class name.
            if (auto classes = symbolClass(number); !classes.symbols.empty())
                emit(std::move(classes));
            emit(swf::ShowFrame {});
        }
        // The character at next_ has a higher id than any placement reached, so the first leftover
        // is the one reported.
        if (next_ < description_.characters.size())
            throw CompileError("character " + std::to_string(characterId(description_.characters[next_]))
                + " is never placed");
        return movie;
    }

private:
    void emit(swf::Tag tag) { tags_->push_back(std::move(tag)); }

    swf::DefineSceneAndFrameLabelData sceneAndLabels() const
    {
        // A single scene starts at frame 0; labels use zero-based indices, so a label on frame 3
        // is recorded at 2.
        swf::DefineSceneAndFrameLabelData tag { .scenes = { { 0, description_.scene } } };
        for (const FrameDef& frame : description_.main.frames)
            if (frame.label)
                tag.frameLabels.push_back({ static_cast<uint32_t>(frame.number - 1), *frame.label });
        return tag;
    }

    // Searches the whole description, not just what is already defined, because a font must be
    // defined before the text fields that use it.
    std::vector<std::string> shownTexts(uint16_t fontId) const
    {
        std::vector<std::string> texts;
        for (const CharacterDef& character : description_.characters)
            if (const auto* text = std::get_if<TextDef>(&character); text && text->fontId == fontId)
                for (const TextLine& line : text->lines)
                    texts.push_back(line.text);
        return texts;
    }

    void emitMainItem(const FrameItem& item, int frameIndex)
    {
        if (const auto* remove = std::get_if<Remove>(&item)) {
            emit(swf::RemoveObject2 { remove->depth });
            return;
        }
        // Any item that is not a Remove must be a Place; otherwise std::get throws.
        const Place& place = std::get<Place>(item);
        defineUpTo(place.character);
        emit(placeObject(place, frameIndex, "the main timeline"));
    }

    // Characters are defined in id order, each just before the first
    // placement that needs it or a later id.
    void defineUpTo(uint16_t id)
    {
        // Walks the characters by position, so the description must list them in ascending id:
        // with 1, 3 and 6 pending, placing 4 defines 1 and 3 and stops before 6.
        while (next_ < description_.characters.size() && characterId(description_.characters[next_]) <= id)
            define(description_.characters[next_++]);
    }

    void define(const CharacterDef& character)
    {
        uint16_t id = characterId(character);
        std::visit(Overloaded {
                       [&](const SoundDef& sound) {
                           // checked rejects a sound whose id differs from the one requested; the
                           // class name is bound later, in this frame's SymbolClass.
                           emit(checked(sources_.voice(sound.id, sound.file), id));
                           classes_[id] = sound.className;
                       },
                       [&](const FontDef& font) {
                           // The lines of every field using this font let the source cut the face
                           // down to the glyphs those lines show.
                           EmbeddedFont embedded = sources_.font(font.id, font.face, shownTexts(font.id));
                           // Called only so that it can throw; its returned copy is discarded.
                           checked(embedded.font, id);
                           std::string name = embedded.font.name;
                           // Everything from the first NUL on is dropped, so text fields receive
                           // the bare name; a name with no NUL stays whole.
                           name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
                           fontNames_[id] = name;
                           // The font, its zones and its name are emitted in that order, one right
                           // after another.
                           emit(std::move(embedded.font));
                           emit(std::move(embedded.zones));
                           emit(std::move(embedded.name));
                       },
                       [&](const BitmapDef&) {
                           // The index of the tag about to be emitted is stored instead of a
                           // pointer, because later emits can reallocate the tag vector; the
                           // lookup below resolves the index on each call.
                           bitmaps_[id] = tags_->size();
                           emit(checked(sources_.picture(id), id));
                       },
                       [&](const ShapeDef& shape) {
                           emit(compileShape(
                               shape,
                               [this](uint16_t bitmapId) -> const swf::DefineBitsLossless* {
                                   // Returns null for a bitmap not defined yet, which compileShape
                                   // reports as an error.
                                   auto it = bitmaps_.find(bitmapId);
                                   return it == bitmaps_.end()
                                       ? nullptr
                                       : &std::get<swf::DefineBitsLossless>((*tags_)[it->second]);
                               },
                               sources_));
                       },
                       [&](const TextDef& text) {
                           // Only already-defined fonts are in fontNames_, so a text field needs a
                           // higher id than its font.
                           auto font = fontNames_.find(text.fontId);
                           if (font == fontNames_.end())
                               throw CompileError("text field " + std::to_string(id) + " uses font "
                                   + std::to_string(text.fontId) + ", which is not defined before it");
                           emit(compileEditText(text, font->second, shopUrl_));
                           emit(compileTextSettings(text));
                       },
                       [&](const SpriteDef& sprite) {
                           // The sprite's tags are built now, so every character it places must
                           // have a lower id than the sprite and thus already be defined.
                           emit(swf::DefineSprite { .id = id,
                               .frameCount = static_cast<uint16_t>(sprite.timeline.frameCount),
                               .tags = spriteTags(sprite) });
                           // A sprite without a class name gets no SymbolClass entry.
                           if (!sprite.timeline.className.empty())
                               classes_[id] = sprite.timeline.className;
                       },
                   },
            character);
        // The pointer refers into the description, which must outlive the builder.
        defined_[id] = &character;
        definedInFrame_.push_back(id);
    }

    // Takes the tag by value and hands it back unchanged when its id matches the one requested.
    template <class T> static T checked(T tag, uint16_t id)
    {
        if (tag.id != id)
            throw CompileError("character " + std::to_string(id) + " came from its source as character "
                + std::to_string(tag.id));
        return tag;
    }

    std::vector<swf::ControlTag> spriteTags(const SpriteDef& sprite) const
    {
        // The sprite opens with its own stream head and then follows the main timeline's frame
        // walk, except that its placements define nothing and its frames need the same ordering.
        std::vector<swf::ControlTag> tags { noStream(2) };
        auto frame = sprite.timeline.frames.begin();
        for (int number = 1; number <= sprite.timeline.frameCount; ++number) {
            if (frame != sprite.timeline.frames.end() && frame->number == number) {
                if (frame->label)
                    tags.emplace_back(swf::FrameLabel { *frame->label });
                for (const FrameItem& item : frame->items) {
                    if (const auto* remove = std::get_if<Remove>(&item))
                        tags.emplace_back(swf::RemoveObject2 { remove->depth });
                    else
                        tags.emplace_back(placeObject(
                            std::get<Place>(item), number - 1, "sprite " + std::to_string(sprite.id)));
                }
                ++frame;
            }
            tags.emplace_back(swf::ShowFrame {});
        }
        return tags;
    }

    // Text fields and sprites placed after a timeline's first frame carry
    // the placing frame's index as ratio, which tells a rebuilt frame's
    // objects from those of other frames at the same depth.
    swf::PlaceObject2 placeObject(const Place& place, int frameIndex, const std::string& timeline) const
    {
        auto it = defined_.find(place.character);
        if (it == defined_.end())
            throw CompileError(
                timeline + " places character " + std::to_string(place.character) + " before it is defined");
        // Text fields and sprites take a ratio, and shapes may be placed without one; sounds,
        // fonts and bitmaps throw here.
        bool ratioBearing
            = std::holds_alternative<TextDef>(*it->second) || std::holds_alternative<SpriteDef>(*it->second);
        if (!ratioBearing && !std::holds_alternative<ShapeDef>(*it->second))
            throw CompileError(timeline + " places character " + std::to_string(place.character)
                + ", which is not a shape, text field or sprite");

        // Without a position, the tag carries no matrix, and the scale is ignored.
        swf::PlaceObject2 tag { .depth = place.depth, .move = place.move, .characterId = place.character };
        if (place.position) {
            swf::Matrix matrix { .translateX = twips(place.position->first),
                .translateY = twips(place.position->second) };
            // Scale is written only when it is not exactly 1 on both axes; otherwise the matrix
            // holds translation alone.
            if (place.scale != std::pair { 1.0, 1.0 })
                matrix.scale = std::pair { fixed16(place.scale.first), fixed16(place.scale.second) };
            tag.matrix = matrix;
        }
        // Frame index 0 leaves ratio unset; a sprite placed on frame 5 (index 4) gets ratio 4.
        if (ratioBearing && frameIndex > 0)
            tag.ratio = static_cast<uint16_t>(frameIndex);
        if (!place.name.empty())
            tag.name = place.name;
        return tag;
    }

    // The classes of the symbols defined in this frame, highest id first;
    // the main timeline's own class closes the first frame's list.
    swf::SymbolClass symbolClass(int frameNumber) const
    {
        swf::SymbolClass tag;
        // The ids are copied so that sorting leaves the member alone; sorting through reverse
        // iterators gives descending order, so 3, 7, 5 becomes 7, 5, 3.
        std::vector<uint16_t> ids = definedInFrame_;
        std::sort(ids.rbegin(), ids.rend());
        for (uint16_t id : ids)
            if (auto it = classes_.find(id); it != classes_.end())
                tag.symbols.push_back({ id, it->second });
        // Id 0 binds the main timeline itself.
        if (frameNumber == 1 && !description_.main.className.empty())
            tag.symbols.push_back({ 0, description_.main.className });
        return tag;
    }

    const Description& description_;
    const CompilerSources& sources_;
    std::string shopUrl_;
    std::vector<swf::Tag>* tags_ = nullptr;
    size_t next_ = 0; // the next character of the description to define
    // Every character defined so far, by id; placeObject reads it to check and classify what is
    // placed.
    std::map<uint16_t, const CharacterDef*> defined_;
    std::vector<uint16_t> definedInFrame_;
    // Class names of sounds and of sprites that have one; never cleared, but read only for the
    // current frame's ids.
    std::map<uint16_t, std::string> classes_;
    // Names with the NUL tail removed, for text fields that use the font.
    std::map<uint16_t, std::string> fontNames_;
    std::map<uint16_t, size_t> bitmaps_; // index of the bitmap's tag
};

} // namespace

swf::Movie compileMovie(
    const Description& description, const CompilerSources& sources, const CompilerSettings& settings)
{
    return MovieBuilder(description, sources, settings).build();
}

} // namespace moviec
