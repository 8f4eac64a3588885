/*
 * Serialises a Movie to the bytes of an uncompressed SWF file. Each write overload fills a fresh
 * BitWriter with a tag body and hands it to writeTag, which adds the short or long record header
 * and appends both to the outer stream. DefineSprite nests its control tags the same way inside
 * its own body, closed by its own End. writeMovie writes every tag and the final End first, then
 * builds the header with a zero length, joins the two, and patches the total length in afterwards.
 */
#include "swf/Writer.h"

#include "swf/RecordWriter.h"
#include "swf/TagWriter.h"
#include "swf/Zlib.h"

#include <stdexcept>

namespace swf {

void writeTag(BitWriter& out, TagCode code, const BitWriter& body)
{
    size_t length = body.size();
    // The short header keeps the length in the low 6 bits, where 0x3F signals a long header, so
    // bodies of 63 bytes or more need the long form. For example, a 62-byte body gets code<<6 | 62
    // in two bytes, and a 63-byte body gets code<<6 | 0x3F followed by a 32-bit length.
    bool longHeader = length >= 0x3F || code == TagCode::DefineBitsLossless2 || code == TagCode::DefineSound;
    // The tag code takes the upper 10 bits of the 16-bit header word.
    uint16_t shifted = static_cast<uint16_t>(static_cast<uint16_t>(code) << 6);
    if (longHeader) {
        if (length > UINT32_MAX)
            throw std::invalid_argument("tag longer than 4 GB");
        out.u16(shifted | 0x3F);
        out.u32(static_cast<uint32_t>(length));
    } else {
        out.u16(static_cast<uint16_t>(shifted | length));
    }
    out.bytes(body.data());
}

// Narrows a count for a 16-bit field, throwing with the given noun (as in "too many symbols")
// instead of wrapping; 65535 is the largest count accepted.
uint16_t count16(size_t count, const char* what)
{
    if (count > 0xFFFF)
        throw std::invalid_argument(std::string("too many ") + what);
    return static_cast<uint16_t>(count);
}

namespace {

void write(BitWriter& out, const FileAttributes& tag)
{
    BitWriter w;
    w.u32(tag.flags);
    writeTag(out, TagCode::FileAttributes, w);
}

void write(BitWriter& out, const Metadata& tag)
{
    BitWriter w;
    w.string(tag.xml);
    writeTag(out, TagCode::Metadata, w);
}

void write(BitWriter& out, const SetBackgroundColor& tag)
{
    BitWriter w;
    writeRGB(w, tag.color);
    writeTag(out, TagCode::SetBackgroundColor, w);
}

void write(BitWriter& out, const DefineSceneAndFrameLabelData& tag)
{
    BitWriter w;
    // Scenes and then frame labels share one layout: an encoded count followed by frame and name
    // pairs.
    for (const auto* list : { &tag.scenes, &tag.frameLabels }) {
        w.encodedU32(static_cast<uint32_t>(list->size()));
        for (const auto& entry : *list) {
            w.encodedU32(entry.frame);
            w.string(entry.name);
        }
    }
    writeTag(out, TagCode::DefineSceneAndFrameLabelData, w);
}

void write(BitWriter& out, const DoABC& tag)
{
    BitWriter w;
    w.u32(tag.flags);
    w.string(tag.name);
    w.bytes(tag.data);
    writeTag(out, TagCode::DoABC, w);
}

void write(BitWriter& out, const SymbolClass& tag)
{
    BitWriter w;
    w.u16(count16(tag.symbols.size(), "symbols"));
    for (const auto& [id, name] : tag.symbols) {
        w.u16(id);
        w.string(name);
    }
    writeTag(out, TagCode::SymbolClass, w);
}

void write(BitWriter& out, const DefineShape& tag)
{
    // The array is indexed by version minus one, so the range check below keeps the index within
    // 0..2.
    static const TagCode codes[] = { TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3 };
    if (tag.version < 1 || tag.version > 3)
        throw std::invalid_argument("DefineShape version " + std::to_string(tag.version));
    BitWriter w;
    w.u16(tag.id);
    writeRect(w, tag.bounds);
    writeStyles(w, tag.styles, tag.version);
    writeShapeRecords(w, tag.records, tag.version, tag.styles);
    writeTag(out, codes[tag.version - 1], w);
}

void write(BitWriter& out, const DefineBitsLossless& tag)
{
    // The product is taken in size_t, so the pixel count is computed at that width.
    size_t pixels = size_t { tag.width } * tag.height;
    if (tag.argb.size() != pixels)
        throw std::invalid_argument("bitmap " + std::to_string(tag.id) + " has "
            + std::to_string(tag.argb.size()) + " of its " + std::to_string(pixels) + " pixels");
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels * 4);
    // Each packed pixel is split most significant byte first, so 0x80FF0000 becomes 80 FF 00 00.
    for (uint32_t argb : tag.argb)
        for (int shift : { 24, 16, 8, 0 })
            bytes.push_back(static_cast<uint8_t>(argb >> shift));
    BitWriter w;
    w.u16(tag.id);
    w.u8(5); // 32-bit ARGB
    w.u16(tag.width);
    w.u16(tag.height);
    w.bytes(deflate(bytes));
    writeTag(out, TagCode::DefineBitsLossless2, w);
}

void write(BitWriter& out, const DefineSound& tag)
{
    BitWriter w;
    w.u16(tag.id);
    // The four bit fields take 4+2+1+1 bits and so fill exactly one byte.
    w.ub(tag.format, 4);
    w.ub(tag.rate, 2);
    w.ub(tag.is16Bit, 1);
    w.ub(tag.stereo, 1);
    w.u32(tag.sampleCount);
    w.bytes(tag.data);
    writeTag(out, TagCode::DefineSound, w);
}

void write(BitWriter& out, const PlaceObject2& tag)
{
    BitWriter w;
    // The flags run from clip actions in the highest bit down to move in the lowest. The optional
    // fields after the depth come in the reverse order of their flags, and each is written only
    // when its flag is set, so flags and fields must change together.
    w.ub(0, 1); // clip actions
    w.ub(tag.clipDepth.has_value(), 1);
    w.ub(tag.name.has_value(), 1);
    w.ub(tag.ratio.has_value(), 1);
    w.ub(0, 1); // colour transform
    w.ub(tag.matrix.has_value(), 1);
    w.ub(tag.characterId.has_value(), 1);
    w.ub(tag.move, 1);
    w.u16(tag.depth);
    if (tag.characterId)
        w.u16(*tag.characterId);
    if (tag.matrix)
        writeMatrix(w, *tag.matrix);
    if (tag.ratio)
        w.u16(*tag.ratio);
    if (tag.name)
        w.string(*tag.name);
    if (tag.clipDepth)
        w.u16(*tag.clipDepth);
    writeTag(out, TagCode::PlaceObject2, w);
}

void write(BitWriter& out, const RemoveObject2& tag)
{
    BitWriter w;
    w.u16(tag.depth);
    writeTag(out, TagCode::RemoveObject2, w);
}

void write(BitWriter& out, const FrameLabel& tag)
{
    BitWriter w;
    w.string(tag.name);
    writeTag(out, TagCode::FrameLabel, w);
}

void write(BitWriter& out, const ShowFrame&)
{
    writeTag(out, TagCode::ShowFrame, BitWriter {});
}

void write(BitWriter& out, const SoundStreamHead& tag)
{
    if (tag.version != 1 && tag.version != 2)
        throw std::invalid_argument("SoundStreamHead version " + std::to_string(tag.version));
    BitWriter w;
    w.u8(tag.playbackFormat);
    w.u8(tag.streamFormat);
    w.u16(tag.sampleCount);
    // Only when the top four bits of streamFormat equal 2 is a signed 16-bit latency seek
    // appended, with 0 when the model has none.
    if (tag.streamFormat >> 4 == 2) // MP3
        w.s16(tag.latencySeek.value_or(0));
    // The version, checked above to be 1 or 2, only selects which of the two tag codes is used;
    // the body is the same.
    writeTag(out, tag.version == 1 ? TagCode::SoundStreamHead : TagCode::SoundStreamHead2, w);
}

void write(BitWriter& out, const DefineSprite& tag)
{
    BitWriter w;
    w.u16(tag.id);
    w.u16(tag.frameCount);
    // Control tags are written into the sprite's body w rather than into out, so the sprite's
    // length header covers them.
    for (const ControlTag& control : tag.tags)
        std::visit([&](const auto& t) { write(w, t); }, control);
    // This End closes the sprite's own tag list inside its body, before the outer DefineSprite
    // header is written.
    writeTag(w, TagCode::End, BitWriter {});
    writeTag(out, TagCode::DefineSprite, w);
}

} // namespace

std::vector<uint8_t> writeMovie(const Movie& movie)
{
    BitWriter tags;
    for (const Tag& tag : movie.tags)
        std::visit([&](const auto& t) { write(tags, t); }, tag);
    // All tags are written before the header because the header's length field needs the total
    // size.
    writeTag(tags, TagCode::End, BitWriter {});

    BitWriter header;
    header.bytes(std::vector<uint8_t> { 'F', 'W', 'S' });
    header.u8(movie.header.version);
    // Bytes 4 to 7 come after the three signature bytes and the version byte, and they are
    // overwritten once the file is complete.
    header.u32(0); // file length, filled in below
    writeRect(header, movie.header.frameSize);
    header.fixed8(movie.header.frameRate);
    header.u16(movie.header.frameCount);

    std::vector<uint8_t> file = header.data();
    file.insert(file.end(), tags.data().begin(), tags.data().end());
    // The checked length includes the header itself, since the field holds the size of the whole
    // file.
    if (file.size() > UINT32_MAX)
        throw std::invalid_argument("movie longer than 4 GB");
    // The length is stored little-endian: for example, 0x00012345 becomes 45 23 01 00.
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<uint8_t>(file.size() >> (8 * i));
    return file;
}

} // namespace swf
