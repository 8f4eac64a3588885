#pragma once

// The reader's state while it walks one file: the characters defined so far
// and the main timeline's depths. Each tag kind has one function, named after
// the tag; they are spread over MovieReader.cpp (file structure and control
// tags), ShapeTagReader.cpp (shapes, bitmaps, sounds) and TextTagReader.cpp
// (fonts and text fields).

#include "swf/BitReader.h"
#include "swf/DepthTracker.h"
#include "swf/Movie.h"
#include "swf/Reader.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace swf {

enum class CharacterKind { Shape, Bitmap, Sound, Font, EditText, Sprite };

struct TagHeader {
    uint16_t code;
    BitReader body;
};

class MovieReader {
public:
    // `bitmapBudget`: the bytes of pixels all the movie's bitmaps may take together.
    explicit MovieReader(std::span<const uint8_t> file, size_t bitmapBudget = kMaxBitmapBytes)
        : file_(file)
        , bitmapBudget_(bitmapBudget)
    {
    }

    Movie read();

private:
    TagHeader nextTag(BitReader& r, const std::string& prefix);
    void readTag(uint16_t code, BitReader& r, std::vector<Tag>& tags);
    std::optional<ControlTag> readControlTag(
        uint16_t code, BitReader& r, DepthTracker& depths, std::optional<uint16_t> sprite);

    void define(BitReader& r, uint16_t id, CharacterKind kind);
    void require(BitReader& r, uint16_t id, std::optional<CharacterKind> kind, const char* what);
    // Reads the id of the character a tag adds to, names it in the context, and requires it.
    uint16_t readSubject(BitReader& r, CharacterKind kind, const char* what);

    Header readHeader(BitReader& r);
    DefineSceneAndFrameLabelData readSceneAndFrameLabelData(BitReader& r);
    SymbolClass readSymbolClass(BitReader& r);
    DefineShape readDefineShape(BitReader& r, int version);
    DefineBitsLossless readDefineBitsLossless2(BitReader& r);
    DefineSound readDefineSound(BitReader& r);
    DefineFont3 readDefineFont3(BitReader& r);
    FontLayout readFontLayout(BitReader& r, size_t glyphs, bool wideCodes);
    DefineFontAlignZones readDefineFontAlignZones(BitReader& r);
    DefineFontName readDefineFontName(BitReader& r);
    DefineEditText readDefineEditText(BitReader& r);
    CSMTextSettings readCSMTextSettings(BitReader& r);
    DefineSprite readDefineSprite(BitReader& r);
    PlaceObject2 readPlaceObject2(BitReader& r, DepthTracker& depths, std::optional<uint16_t> sprite);
    SoundStreamHead readSoundStreamHead(BitReader& r, int version);

    std::span<const uint8_t> file_;
    const size_t bitmapBudget_;
    size_t bitmapBytes_ = 0; // taken by the bitmaps read so far
    std::map<uint16_t, CharacterKind> characters_;
    std::set<uint16_t> bitmaps_;
    std::map<uint16_t, size_t> fontGlyphs_;
    DepthTracker mainDepths_;
};

} // namespace swf
