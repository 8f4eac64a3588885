/*
 * Maps a raw tag code to its TagCode name for messages, falling back to the number for codes that
 * have no enumerator.
 */
#include "swf/TagCode.h"

namespace swf {

std::string tagName(uint16_t code)
{
    // Any uint16_t may be cast to TagCode, since that is the enum's underlying type. Every case
    // returns, so only a value with no enumerator reaches the fallback after the switch. Example:
    // tagName(12) returns "Tag 12".
    switch (static_cast<TagCode>(code)) {
    case TagCode::End:
        return "End";
    case TagCode::ShowFrame:
        return "ShowFrame";
    case TagCode::DefineShape:
        return "DefineShape";
    case TagCode::SetBackgroundColor:
        return "SetBackgroundColor";
    case TagCode::DefineSound:
        return "DefineSound";
    case TagCode::SoundStreamHead:
        return "SoundStreamHead";
    case TagCode::DefineShape2:
        return "DefineShape2";
    case TagCode::PlaceObject2:
        return "PlaceObject2";
    case TagCode::RemoveObject2:
        return "RemoveObject2";
    case TagCode::DefineShape3:
        return "DefineShape3";
    case TagCode::DefineBitsLossless2:
        return "DefineBitsLossless2";
    case TagCode::DefineEditText:
        return "DefineEditText";
    case TagCode::DefineSprite:
        return "DefineSprite";
    case TagCode::FrameLabel:
        return "FrameLabel";
    case TagCode::SoundStreamHead2:
        return "SoundStreamHead2";
    case TagCode::FileAttributes:
        return "FileAttributes";
    case TagCode::DefineFontAlignZones:
        return "DefineFontAlignZones";
    case TagCode::CSMTextSettings:
        return "CSMTextSettings";
    case TagCode::DefineFont3:
        return "DefineFont3";
    case TagCode::SymbolClass:
        return "SymbolClass";
    case TagCode::Metadata:
        return "Metadata";
    case TagCode::DoABC:
        return "DoABC";
    case TagCode::DefineSceneAndFrameLabelData:
        return "DefineSceneAndFrameLabelData";
    case TagCode::DefineFontName:
        return "DefineFontName";
    }
    return "Tag " + std::to_string(code);
}

} // namespace swf
