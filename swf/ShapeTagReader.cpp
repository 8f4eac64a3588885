/*
 * Reads DefineShape, DefineBitsLossless2 and DefineSound tag bodies into their MovieReader
 * structures, registering each id through define. A bitmap's id joins bitmaps_ only once its
 * pixels are decoded, and shapes check their bitmap fills against that set, so a shape can fill
 * only with a bitmap read before it. Before inflating, a bitmap is bounded by a pixel count, by
 * what its compressed size could produce, and by the movie's remaining bitmap budget.
 */
#include "swf/MovieReader.h"

#include "swf/RecordReader.h"
#include "swf/Zlib.h"

namespace swf {

namespace {

// deflate spends at least two bits on a 258-byte match.
constexpr size_t kMaxInflateRatio = 1032;
// The player's own limit on a bitmap's size.
constexpr size_t kMaxPixels = 0xFFFFFF;

} // namespace

DefineShape MovieReader::readDefineShape(BitReader& r, int version)
{
    DefineShape shape;
    shape.id = r.u16();
    define(r, shape.id, CharacterKind::Shape);
    shape.version = version;
    shape.bounds = readRect(r);
    // The records are checked against this shape's own initial arrays.
    shape.styles = readStyles(r, version, bitmaps_);
    shape.records = readShapeRecords(r, version, shape.styles, bitmaps_);
    return shape;
}

DefineBitsLossless MovieReader::readDefineBitsLossless2(BitReader& r)
{
    DefineBitsLossless bitmap;
    bitmap.id = r.u16();
    define(r, bitmap.id, CharacterKind::Bitmap);
    uint8_t format = r.u8();
    if (format != 5)
        r.fail("bitmap format " + std::to_string(format) + " not supported (only 5, 32-bit ARGB)");
    bitmap.width = r.u16();
    bitmap.height = r.u16();
    // Width and height are each at most 0xFFFF, so the product fits; after the kMaxPixels check,
    // pixels × 4 also fits in 32 bits.
    size_t pixels = size_t { bitmap.width } * bitmap.height;
    if (pixels > kMaxPixels)
        r.fail(std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height)
            + " pixels are more than a bitmap may hold");
    auto stream = r.rest();
    if (pixels * 4 > stream.size() * kMaxInflateRatio)
        r.fail(std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height)
            + " pixels cannot come from " + std::to_string(stream.size()) + " bytes of zlib data");
    // Each bitmap is charged only after passing this check, which keeps the subtraction from
    // wrapping as long as bitmapBytes_ starts within the budget.
    if (pixels * 4 > bitmapBudget_ - bitmapBytes_)
        r.fail(std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height)
            + " pixels would take the movie's bitmaps past the " + std::to_string(bitmapBudget_)
            + " bytes they may have");
    bitmapBytes_ += pixels * 4;
    // Inflated straight into the pixels, which the renderer then draws from:
    // the file's big-endian words become native ones in place.
    bitmap.argb.resize(pixels);
    auto* bytes = reinterpret_cast<uint8_t*>(bitmap.argb.data());
    inflateExactly(r, stream, { bytes, pixels * 4 });
    // All four bytes of a pixel are read before its word is overwritten, so the in-place
    // conversion never reads a byte already replaced. Example: bytes FF 10 20 30 become
    // 0xFF102030, with alpha in the top byte.
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = bytes + i * 4;
        bitmap.argb[i] = uint32_t { p[0] } << 24 | uint32_t { p[1] } << 16 | uint32_t { p[2] } << 8 | p[3];
    }
    bitmaps_.insert(bitmap.id);
    return bitmap;
}

DefineSound MovieReader::readDefineSound(BitReader& r)
{
    DefineSound sound;
    sound.id = r.u16();
    define(r, sound.id, CharacterKind::Sound);
    // One flag byte: 4 bits of format, 2 of rate, then the sample-size bit and the channel bit.
    sound.format = static_cast<uint8_t>(r.ub(4));
    sound.rate = static_cast<uint8_t>(r.ub(2));
    sound.is16Bit = r.ub(1);
    sound.stereo = r.ub(1);
    sound.sampleCount = r.u32();
    // The rest of the tag is kept as undecoded sample data.
    auto data = r.rest();
    sound.data.assign(data.begin(), data.end());
    return sound;
}

} // namespace swf
