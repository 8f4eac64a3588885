/*
 * Parses an uncompressed movie from its bytes into a Movie. readHeader checks the signature,
 * version and length field. read then pulls tags one at a time with nextTag, each as a BitReader
 * window over its body, and readTag dispatches on the code. Definition tags register their id in
 * characters_ through define, and later tags check ids with require, so a character must be
 * defined before any tag that uses it. Timeline tags go through readControlTag, which the main
 * timeline and each DefineSprite share, each with its own DepthTracker. Every tag body must be
 * read to its last byte, and the End tag must be the file's last bytes.
 */
#include "swf/MovieReader.h"

#include "swf/RecordReader.h"
#include "swf/TagCode.h"

namespace swf {

namespace {

// Version 9 is the first with this game's kind of code; beyond 50 is garbage.
constexpr uint8_t kMinVersion = 9;
constexpr uint8_t kMaxVersion = 50;

} // namespace

// The context is "header" while the header is read and "file" between tags, and each tag body
// carries its own tag name, so an error message names where it happened.
Movie MovieReader::read()
{
    BitReader r(file_, 0, "header");
    Movie movie;
    movie.header = readHeader(r);
    r.setContext("file");
    while (true) {
        // Running out of bytes before an End tag is an error, so a truncated file never yields a
        // partial movie.
        if (r.atEnd())
            r.fail("missing End tag");
        auto [code, body] = nextTag(r, "");
        // The End tag closes the main timeline, and any byte after it is refused, so the length
        // field and the tag stream must agree exactly.
        if (code == static_cast<uint16_t>(TagCode::End)) {
            if (!r.atEnd())
                r.fail(std::to_string(r.remaining()) + " bytes after the End tag");
            movie.tags.shrink_to_fit();
            return movie;
        }
        // nextTag has already moved r past the body, so readTag works only inside the window.
        // expectEnd then refuses a body whose parser left bytes unread, which catches a wrong
        // length or a misread tag.
        readTag(code, body, movie.tags);
        body.expectEnd();
    }
}

// Fields come in file order: a 3-byte signature, a version byte, a 32-bit file length, the frame
// rectangle, a fixed-point frame rate and a 16-bit frame count.
Header MovieReader::readHeader(BitReader& r)
{
    auto signature = r.bytes(3);
    std::string sig(signature.begin(), signature.end());
    // Compressed signatures get their own message before the general bad-signature check.
    if (sig == "CWS" || sig == "ZWS")
        r.fail("compressed movies (" + sig + ") are not supported");
    if (sig != "FWS")
        r.fail("not a movie (bad signature)");
    Header header;
    header.version = r.u8();
    if (header.version < kMinVersion || header.version > kMaxVersion)
        r.fail("version " + std::to_string(header.version) + " not supported");
    uint32_t length = r.u32();
    // The length field must equal the whole span's size, header included; readMovieFile makes the
    // same check before reading the whole file.
    if (length != file_.size())
        r.fail("file length field says " + std::to_string(length) + " bytes but the file has "
            + std::to_string(file_.size()));
    header.frameSize = readRect(r);
    header.frameRate = r.fixed8();
    header.frameCount = r.u16();
    return header;
}

// The 16-bit record header holds the code in its top 10 bits and a short length in its low 6, and
// a short length of 0x3F means a 32-bit length follows. Example: 0x0C43 gives code 49 and length
// 3, while 0x0C7F gives code 49 and a long length read next.
TagHeader MovieReader::nextTag(BitReader& r, const std::string& prefix)
{
    uint16_t codeAndLength = r.u16();
    uint16_t code = codeAndLength >> 6;
    size_t length = codeAndLength & 0x3F;
    if (length == 0x3F)
        length = r.u32();
    // A sprite passes its own context plus ", " as prefix, so tags inside it are named under the
    // sprite.
    std::string name = prefix + tagName(code);
    // The length is checked against the bytes left before the window is made, so a huge long
    // length fails here and is never used to read.
    if (length > r.remaining())
        r.fail(name + " of " + std::to_string(length) + " bytes runs past the end");
    size_t start = r.position();
    BitReader body = r.window(start, start + length);
    body.setContext(name);
    // The parent skips the whole body whatever the body reader later consumes, so the tag stream
    // stays in step even for tags skipped with rest().
    r.seek(start + length);
    return { code, std::move(body) };
}

// Appends the id to the context before registering, so a duplicate error, and any later error in
// this tag, names the character. All kinds share one map, so a shape and a font cannot both use id
// 5.
void MovieReader::define(BitReader& r, uint16_t id, CharacterKind kind)
{
    r.setContext(r.context() + " " + std::to_string(id));
    if (!characters_.emplace(id, kind).second)
        r.fail("character " + std::to_string(id) + " is already defined");
}

// A kind of nullopt accepts any defined character. With a kind, a character of another kind fails
// with the same "is not defined" message.
void MovieReader::require(BitReader& r, uint16_t id, std::optional<CharacterKind> kind, const char* what)
{
    auto it = characters_.find(id);
    if (it == characters_.end() || (kind && it->second != *kind))
        r.fail(std::string(what) + " " + std::to_string(id) + " is not defined");
}

uint16_t MovieReader::readSubject(BitReader& r, CharacterKind kind, const char* what)
{
    uint16_t id = r.u16();
    r.setContext(r.context() + " " + std::to_string(id));
    require(r, id, kind, what);
    return id;
}

// Codes without a case fall to default, which uses the main timeline's depth tracker and passes no
// sprite id. Codes that are not timeline tags either are skipped with rest().
void MovieReader::readTag(uint16_t code, BitReader& r, std::vector<Tag>& tags)
{
    switch (static_cast<TagCode>(code)) {
    case TagCode::FileAttributes:
        tags.push_back(FileAttributes { r.u32() });
        return;
    case TagCode::Metadata:
        tags.push_back(Metadata { r.string() });
        return;
    case TagCode::SetBackgroundColor:
        tags.push_back(SetBackgroundColor { readRGB(r) });
        return;
    case TagCode::DefineSceneAndFrameLabelData:
        tags.push_back(readSceneAndFrameLabelData(r));
        return;
    // The code bytes are kept as an opaque copy of everything after the flags and the name.
    case TagCode::DoABC: {
        DoABC abc;
        abc.flags = r.u32();
        abc.name = r.string();
        auto data = r.rest();
        abc.data.assign(data.begin(), data.end());
        tags.push_back(std::move(abc));
        return;
    }
    case TagCode::SymbolClass:
        tags.push_back(readSymbolClass(r));
        return;
    case TagCode::DefineShape:
        tags.push_back(readDefineShape(r, 1));
        return;
    case TagCode::DefineShape2:
        tags.push_back(readDefineShape(r, 2));
        return;
    case TagCode::DefineShape3:
        tags.push_back(readDefineShape(r, 3));
        return;
    case TagCode::DefineBitsLossless2:
        tags.push_back(readDefineBitsLossless2(r));
        return;
    case TagCode::DefineSound:
        tags.push_back(readDefineSound(r));
        return;
    case TagCode::DefineFont3:
        tags.push_back(readDefineFont3(r));
        return;
    case TagCode::DefineFontAlignZones:
        tags.push_back(readDefineFontAlignZones(r));
        return;
    case TagCode::DefineFontName:
        tags.push_back(readDefineFontName(r));
        return;
    case TagCode::DefineEditText:
        tags.push_back(readDefineEditText(r));
        return;
    case TagCode::CSMTextSettings:
        tags.push_back(readCSMTextSettings(r));
        return;
    case TagCode::DefineSprite:
        tags.push_back(readDefineSprite(r));
        return;
    default:
        // std::visit moves whichever alternative the ControlTag holds into the wider Tag variant,
        // so the main timeline stores the same tag types a sprite does.
        if (auto control = readControlTag(code, r, mainDepths_, std::nullopt))
            tags.push_back(std::visit([](auto& t) -> Tag { return std::move(t); }, *control));
        else
            r.rest(); // a tag this game does not use
    }
}

// Each caller passes its own DepthTracker, so depths are checked per timeline. For a code that is
// not a timeline tag it returns nullopt and reads nothing, leaving the caller to decide what to
// do.
std::optional<ControlTag> MovieReader::readControlTag(
    uint16_t code, BitReader& r, DepthTracker& depths, std::optional<uint16_t> sprite)
{
    switch (static_cast<TagCode>(code)) {
    case TagCode::PlaceObject2:
        return readPlaceObject2(r, depths, sprite);
    case TagCode::RemoveObject2: {
        RemoveObject2 remove { r.u16() };
        // The tracker sees the depth before the tag is returned, so a removal the timeline's
        // depths do not allow fails here.
        depths.remove(r, remove.depth);
        return remove;
    }
    case TagCode::FrameLabel:
        return FrameLabel { r.string() };
    case TagCode::ShowFrame:
        return ShowFrame {};
    case TagCode::SoundStreamHead:
        return readSoundStreamHead(r, 1);
    case TagCode::SoundStreamHead2:
        return readSoundStreamHead(r, 2);
    default:
        return std::nullopt;
    }
}

// Reads two lists in the same layout, scenes first and frame labels second. Each is a
// variable-length count followed by pairs of an encoded frame number and a string.
DefineSceneAndFrameLabelData MovieReader::readSceneAndFrameLabelData(BitReader& r)
{
    DefineSceneAndFrameLabelData data;
    for (auto* list : { &data.scenes, &data.frameLabels }) {
        uint32_t count = r.encodedU32();
        // Example: with 9 bytes left, up to 4 entries pass, while a count of 1000 fails before
        // reserve can allocate for it.
        if (count > r.remaining() / 2) // a number and a terminator at least
            r.fail(std::to_string(count) + " entries do not fit in the tag");
        list->reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t frame = r.encodedU32();
            list->push_back({ frame, r.string() });
        }
    }
    return data;
}

SymbolClass MovieReader::readSymbolClass(BitReader& r)
{
    SymbolClass symbols;
    uint16_t count = r.u16();
    // Each symbol takes at least three bytes, a 16-bit id and a string terminator, so with 30
    // bytes left at most 10 symbols pass.
    if (count > r.remaining() / 3)
        r.fail(std::to_string(count) + " symbols do not fit in the tag");
    symbols.symbols.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = r.u16();
        if (id != 0) // 0 is the main timeline
            require(r, id, std::nullopt, "character");
        symbols.symbols.emplace_back(id, r.string());
    }
    return symbols;
}

// The sprite is registered before its tags are read, so its own id would pass the lookup in
// readPlaceObject2; the sprite id passed down is what refuses self-placement. A fresh DepthTracker
// gives the sprite depths of its own, apart from the main timeline's.
DefineSprite MovieReader::readDefineSprite(BitReader& r)
{
    DefineSprite sprite;
    sprite.id = r.u16();
    define(r, sprite.id, CharacterKind::Sprite);
    sprite.frameCount = r.u16();
    DepthTracker depths;
    while (true) {
        if (r.atEnd())
            r.fail("missing End tag");
        // Nested tag contexts begin with the sprite's own context, so an error reads as being
        // inside that sprite.
        auto [code, body] = nextTag(r, r.context() + ", ");
        if (code == static_cast<uint16_t>(TagCode::End)) {
            // The End tag must close the sprite's body exactly; bytes after it are refused.
            r.expectEnd();
            sprite.tags.shrink_to_fit();
            return sprite;
        }
        // Definitions and other tags have no place in a sprite; like a player, skip them.
        if (auto control = readControlTag(code, body, depths, sprite.id))
            sprite.tags.push_back(std::move(*control));
        else
            body.rest();
        body.expectEnd();
    }
}

// The flags come high bit first in one byte. The optional fields then follow in the fixed order
// depth, character, matrix, ratio, name and clip depth, and reading them in any other order would
// misread the tag.
PlaceObject2 MovieReader::readPlaceObject2(BitReader& r, DepthTracker& depths, std::optional<uint16_t> sprite)
{
    PlaceObject2 place;
    bool hasClipActions = r.ub(1);
    bool hasClipDepth = r.ub(1);
    bool hasName = r.ub(1);
    bool hasRatio = r.ub(1);
    bool hasColorTransform = r.ub(1);
    bool hasMatrix = r.ub(1);
    bool hasCharacter = r.ub(1);
    place.move = r.ub(1);
    if (hasClipActions)
        r.fail("clip actions are not supported");
    if (hasColorTransform)
        r.fail("colour transforms are not supported");
    place.depth = r.u16();
    if (hasCharacter) {
        uint16_t id = r.u16();
        // A nullopt sprite never compares equal to an id, so on the main timeline this check does
        // not fire.
        if (id == sprite)
            r.fail("sprite " + std::to_string(id) + " places itself");
        auto it = characters_.find(id);
        if (it == characters_.end())
            r.fail("character " + std::to_string(id) + " is not defined");
        // Only shapes, text fields and sprites may be placed; bitmaps, sounds and fonts are
        // defined characters too but fail here.
        if (it->second != CharacterKind::Shape && it->second != CharacterKind::EditText
            && it->second != CharacterKind::Sprite)
            r.fail("character " + std::to_string(id) + " cannot be placed");
        place.characterId = id;
    }
    if (hasMatrix)
        place.matrix = readMatrix(r);
    if (hasRatio)
        place.ratio = r.u16();
    if (hasName)
        place.name = r.string();
    if (hasClipDepth)
        place.clipDepth = r.u16();
    // The tracker checks the placement or move against the timeline's depths once every field is
    // known.
    depths.place(r, place);
    return place;
}

SoundStreamHead MovieReader::readSoundStreamHead(BitReader& r, int version)
{
    SoundStreamHead head;
    head.version = version;
    head.playbackFormat = r.u8();
    head.streamFormat = r.u8();
    head.sampleCount = r.u16();
    // Only MP3 streams carry the extra signed 16-bit latency field; for other formats the tag ends
    // after the sample count.
    if (head.streamFormat >> 4 == 2) // MP3
        head.latencySeek = r.s16();
    return head;
}

} // namespace swf
