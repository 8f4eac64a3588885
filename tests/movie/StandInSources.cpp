#include "StandInSources.h"

namespace moviec::testing {

swf::DefineSound StandInSources::voice(uint16_t id, const std::string&) const
{
    // A seek word, then one header of an MPEG-1 Layer III frame (128 kbit/s,
    // 44.1 kHz, joint stereo); the tests of the model never decode it.
    return { .id = id, .sampleCount = 1152, .data = { 0, 0, 0xff, 0xfb, 0x90, 0x44 } };
}

swf::DefineBitsLossless StandInSources::picture(uint16_t id) const
{
    swf::DefineBitsLossless bitmap { .id = id, .width = 200, .height = 200 };
    bitmap.argb.assign(200 * 200, 0xff000000u | id);
    for (int corner : { 0, 199, 199 * 200, 200 * 200 - 1 })
        bitmap.argb[corner] = 0;
    return bitmap;
}

EmbeddedFont StandInSources::font(uint16_t id, const std::string& face, const std::vector<std::string>&) const
{
    EmbeddedFont font;
    font.font.id = id;
    font.font.name = face == "ebrima" ? "Ebrima" : face == "title" ? "Title" : "";
    font.zones.fontId = id;
    font.name.fontId = id;
    return font;
}

Lettering StandInSources::lettering(const std::string&, uint32_t fillIndex) const
{
    Outline square;
    square.moveTo({ 800, 200 });
    square.lineTo({ 2800, 200 });
    square.lineTo({ 2800, 600 });
    square.lineTo({ 800, 600 });
    auto records = shapeRecords(square, fillIndex, true);
    return { records, recordBounds(records) };
}

} // namespace moviec::testing
