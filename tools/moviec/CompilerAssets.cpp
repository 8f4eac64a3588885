/*
 * Supplies the compiler's assets: voices are read from the assets directory and parsed as MP3,
 * pictures are rendered from the animal picture list, and fonts and lettering are picked by name
 * from fixed builders. Unknown names, unreadable voice files and malformed MP3 data are reported
 * as CompileError with the path or id.
 */
#include "tools/moviec/CompilerAssets.h"

#include "swf/Mp3.h"
#include "tools/moviec/Compiler.h"
#include "tools/moviec/Fonts.h"
#include "tools/moviec/Picture.h"

#include <fstream>
#include <iterator>

namespace moviec {

swf::DefineSound AssetSources::voice(uint16_t id, const std::string& file) const
{
    std::filesystem::path path = assetsDir_ / file;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError(path.string() + ": cannot be read");
    std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    try {
        // An Mp3Error is rethrown as a CompileError with the path prepended to its message.
        return swf::makeMp3Sound(id, bytes);
    } catch (const swf::Mp3Error& error) {
        throw CompileError(path.string() + ": " + error.what());
    }
}

swf::DefineBitsLossless AssetSources::picture(uint16_t id) const
{
    // Returns the first source with this bitmap id, so later duplicates are never reached.
    for (const PictureSource& source : animalPictures())
        if (source.bitmapId == id)
            return renderAnimalPicture(assetsDir_, source);
    throw CompileError("no picture has bitmap id " + std::to_string(id));
}

EmbeddedFont AssetSources::font(
    uint16_t id, const std::string& face, const std::vector<std::string>& shownTexts) const
{
    // Only splash uses shownTexts, and id appears only in the error; the font's id comes from the
    // builder, and the compiler's checked rejects any mismatch.
    if (face == "splash")
        return splashFont(shownTexts);
    if (face == "ebrima")
        return ebrimaFont();
    if (face == "title")
        return titleFont();
    throw CompileError("font " + std::to_string(id) + ": no face '" + face + "'");
}

Lettering AssetSources::lettering(const std::string& name, uint32_t fillIndex) const
{
    // fillIndex is passed through so that the lettering's records refer to the fill the calling
    // shape has just added.
    if (name == "loading")
        return loadingPicture(fillIndex);
    if (name == "credits")
        return creditsLine(fillIndex);
    if (name == "close")
        return closeLetters(fillIndex);
    throw CompileError("no lettering '" + name + "'");
}

} // namespace moviec
