#pragma once

// Tag codes of the tags this game's movies use, as the format numbers them.

#include <cstdint>
#include <string>

namespace swf {

enum class TagCode : uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    SetBackgroundColor = 9,
    DefineSound = 14,
    SoundStreamHead = 18,
    DefineShape2 = 22,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    FrameLabel = 43,
    SoundStreamHead2 = 45,
    FileAttributes = 69,
    DefineFontAlignZones = 73,
    CSMTextSettings = 74,
    DefineFont3 = 75,
    SymbolClass = 76,
    Metadata = 77,
    DoABC = 82,
    DefineSceneAndFrameLabelData = 86,
    DefineFontName = 88,
};

// The tag's name ("DefineShape"), or "Tag <code>" for one we do not know.
std::string tagName(uint16_t code);

} // namespace swf
