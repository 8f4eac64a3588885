/*
 * Feeds hand-built malformed SWF files to the movie reader and checks that each fails with a
 * ParseError naming the problem. movie() puts tags after a fixed uncompressed header and patches
 * its length field. tag() prefixes a short tag header, and bitmap() wraps a given zlib stream in a
 * lossless bitmap tag. The main table covers the header, tag framing, counts that overflow their
 * tag, shapes, bitmaps, character references and depths. Other tests cover the shared bitmap byte
 * budget, every truncation of a valid movie, and the exact text and byte offset of one message.
 */
#include "swf/MovieReader.h"
#include "swf/Reader.h"
#include "swf/Zlib.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// "FWS", version 11, file length (set by movie()), an empty stage rectangle
// (five zero bits), 24 frames a second, one frame: 13 bytes.
const Bytes kHeader = { 'F', 'W', 'S', 11, 0, 0, 0, 0, 0x00, 0x00, 0x18, 1, 0 };
// The End tag: code 0, length 0.
const Bytes kEnd = { 0, 0 };

// With end false, the End tag is left out, so framing faults can be built.
Bytes movie(std::initializer_list<Bytes> tags, bool end = true)
{
    Bytes file = kHeader;
    for (const Bytes& tag : tags)
        file.insert(file.end(), tag.begin(), tag.end());
    if (end)
        file.insert(file.end(), kEnd.begin(), kEnd.end());
    // Writes the total size into bytes 4 to 7, low byte first. movie({}) is 13 + 2 = 15 bytes, so
    // byte 4 becomes 15.
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<uint8_t>(file.size() >> (8 * i));
    return file;
}

// A tag with a short header.
Bytes tag(uint16_t code, Bytes body)
{
    // Puts the code in the top ten bits and the length in the low six. tag(9, {1,2,3,4}) gives 9
    // << 6 | 4 = 0x244, written 0x44 0x02. Bodies longer than 6 bits can hold would spill into the
    // code.
    uint16_t header = static_cast<uint16_t>(code << 6 | body.size());
    body.insert(body.begin(), { static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8) });
    return body;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shape 1: empty bounds, no fills, no lines, zero style bits, end record.
const Bytes kShape1 = tag(2, { 1, 0, 0x00, 0x00, 0x00, 0x00, 0x00 });
// PlaceObject2 of character 1 at depth 1.
const Bytes kPlace1 = tag(26, { 0x02, 1, 0, 1, 0 });

// A 2x2 bitmap whose zlib data is `stream`.
Bytes bitmap(const Bytes& stream, uint8_t format = 5, uint16_t width = 2, uint16_t height = 2, uint8_t id = 1)
{
    // Holds id, format, then width and height low byte first, followed by the stream. At format 5,
    // a 2x2 bitmap needs 16 inflated bytes, as the too-long and too-short rows show.
    Bytes body
        = { id, 0, format, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8) };
    return tag(36, concat(body, stream));
}

Bytes zeros(size_t n)
{
    // A valid zlib stream that inflates to n zero bytes.
    return swf::deflate(Bytes(n, 0));
}

struct Case {
    const char* name;
    Bytes file;
    std::string message;
};

const std::vector<Case>& cases()
{
    // Built once and kept, since the rows deflate data. In the framing rows, the lone 0x40 is half
    // a tag header. 0x85 0x06 decodes to 0x0685, which is code 26 (PlaceObject2) with length 5,
    // yet only two bytes follow. "data after End" puts a stray byte after an End given as a tag.
    // The rows that place character 1 define kShape1 first, so each fails on the fault it names.
    static const std::vector<Case> all = {
        // Header
        { "empty file", {}, "header: unexpected end of data" },
        { "zlib-compressed movie", { 'C', 'W', 'S', 11, 8, 0, 0, 0 },
            "header: compressed movies (CWS) are not supported" },
        { "LZMA-compressed movie", { 'Z', 'W', 'S', 13, 8, 0, 0, 0 },
            "compressed movies (ZWS) are not supported" },
        { "not a movie", { 'G', 'I', 'F', '8', '9', 'a' }, "header: not a movie (bad signature) at byte 0" },
        { "old version",
            [] {
                auto f = movie({});
                // Byte 3 is the version, set below what the reader accepts.
                f[3] = 8;
                return f;
            }(),
            "header: version 8 not supported" },
        { "file length field too large",
            [] {
                auto f = movie({});
                // The file is 15 bytes, so the length field now claims 16.
                f[4] += 1;
                return f;
            }(),
            "header: file length field says 16 bytes but the file has 15" },
        { "stage rectangle cut off", { 'F', 'W', 'S', 11, 9, 0, 0, 0, 0xF8 },
            "header: bit field runs past the end" },
        // Tag framing
        { "tag header cut off", movie({ { 0x40 } }, false), "file: unexpected end of data" },
        { "tag longer than the file", movie({ { 0x85, 0x06, 0, 0 } }, false),
            "file: PlaceObject2 of 5 bytes runs past the end" },
        { "no End tag", movie({ kShape1 }, false), "file: missing End tag" },
        { "data after End", movie({ kEnd, { 0 } }, false), "file: 1 bytes after the End tag" },
        { "tag with bytes left over", movie({ tag(9, { 1, 2, 3, 4 }) }),
            "SetBackgroundColor: 1 unexpected bytes at the end" },
        { "unterminated string", movie({ tag(43, { 'a' }) }), "FrameLabel: unterminated string" },
        // Counts that overflow the tag
        { "fill style count", movie({ tag(32, { 1, 0, 0x00, 0xFF, 0xFF, 0xFF }) }),
            "DefineShape3 1: 65535 fill styles do not fit in the tag" },
        { "line style count", movie({ tag(2, { 1, 0, 0x00, 0x00, 0x09 }) }),
            "DefineShape 1: 9 line styles do not fit" },
        { "symbol count", movie({ tag(76, { 0xFF, 0xFF }) }),
            "SymbolClass: 65535 symbols do not fit in the tag" },
        { "scene count", movie({ tag(86, { 0x7F }) }),
            "DefineSceneAndFrameLabelData: 127 entries do not fit" },
        { "glyph count", movie({ tag(75, { 1, 0, 0x04, 0, 0, 0xFF, 0xFF }) }),
            "DefineFont3 1: 65535 glyphs need an offset table longer than the tag" },
        { "glyph offsets out of order", movie({ tag(75, { 1, 0, 0x04, 0, 0, 1, 0, 4, 0, 3, 0 }) }),
            "DefineFont3 1: glyph 0 offset 4 out of order" },
        { "font name past the end", movie({ tag(75, { 1, 0, 0x04, 0, 10 }) }),
            "DefineFont3 1: unexpected end of data" },
        // Shapes
        { "shape record past the tag's end",
            movie({ tag(2, { 1, 0, 0x00, 0x01, 0x00, 1, 2, 3, 0x00, 0x10, 0x12 }) }),
            "DefineShape 1: bit field runs past the end" },
        { "gradient fill", movie({ tag(2, { 1, 0, 0x00, 0x01, 0x10, 0, 0, 0, 0 }) }),
            "DefineShape 1: fill style type 16 not supported" },
        { "bitmap fill of an undefined bitmap", movie({ tag(2, { 1, 0, 0x00, 0x01, 0x41, 7, 0, 0x00 }) }),
            "DefineShape 1: bitmap fill uses bitmap 7, which is not defined" },
        { "new styles in DefineShape", movie({ tag(2, { 1, 0, 0x00, 0x00, 0x00, 0x00, 0x40 }) }),
            "DefineShape 1: new styles in a DefineShape" },
        // Bitmaps
        { "palette bitmap", movie({ bitmap(zeros(16), 3) }),
            "DefineBitsLossless2 1: bitmap format 3 not supported" },
        { "bad zlib stream", movie({ bitmap({ 0x12, 0x34, 0x56 }) }),
            "DefineBitsLossless2 1: bad zlib stream" },
        { "zlib stream too long", movie({ bitmap(zeros(20)) }),
            "bitmap data inflates to more than 16 bytes" },
        { "zlib stream too short", movie({ bitmap(zeros(8)) }),
            "bitmap data inflates to 8 bytes instead of 16" },
        { "zlib stream cut off", movie({ bitmap([] {
             auto z = zeros(16);
             // Dropping the stream's last byte leaves it unfinished.
             z.pop_back();
             return z;
         }()) }),
            "zlib stream ends early" },
        { "bytes after the zlib stream", movie({ bitmap(concat(zeros(16), { 0 })) }),
            "1 bytes after the end of the zlib stream" },
        { "bitmap larger than its data", movie({ bitmap(zeros(16), 5, 4000, 4000) }),
            "DefineBitsLossless2 1: 4000x4000 pixels cannot come from 11 bytes of zlib data" },
        { "bitmap larger than any", movie({ bitmap(zeros(16), 5, 0xFFFF, 0x101) }),
            "65535x257 pixels are more than a bitmap may hold" },
        // Characters
        { "character defined twice", movie({ kShape1, kShape1 }),
            "DefineShape 1: character 1 is already defined" },
        { "placement of an undefined character", movie({ tag(26, { 0x02, 1, 0, 5, 0 }) }),
            "PlaceObject2: character 5 is not defined" },
        { "placement of a sound", movie({ tag(14, { 1, 0, 0x2F, 0, 0, 0, 0 }), kPlace1 }),
            "PlaceObject2: character 1 cannot be placed" },
        { "font of a text field not defined", movie({ tag(37, { 3, 0, 0x00, 0x01, 0x00, 9, 0, 0, 1, 0 }) }),
            "DefineEditText 3: font 9 is not defined" },
        { "zones of an undefined font", movie({ tag(73, { 7, 0, 0x40 }) }),
            "DefineFontAlignZones 7: font 7 is not defined" },
        { "class of an undefined character", movie({ tag(76, { 1, 0, 3, 0, 'A', 0 }) }),
            "SymbolClass: character 3 is not defined" },
        { "sprite placing itself",
            movie({ tag(39, concat({ 2, 0, 1, 0 }, concat(tag(26, { 0x02, 1, 0, 2, 0 }), kEnd))) }),
            "DefineSprite 2, PlaceObject2: sprite 2 places itself" },
        { "sprite without End", movie({ tag(39, { 2, 0, 1, 0 }) }), "DefineSprite 2: missing End tag" },
        // Depths
        { "move at an empty depth", movie({ kShape1, tag(26, { 0x01, 1, 0 }) }),
            "PlaceObject2: depth 1 is empty; nothing to move" },
        { "new placement at an occupied depth", movie({ kShape1, kPlace1, tag(1, {}), kPlace1 }),
            "PlaceObject2: depth 1 is already occupied" },
        { "removal at an empty depth", movie({ kShape1, kPlace1, tag(28, { 4, 0 }) }),
            "RemoveObject2: depth 4 is empty; nothing to remove" },
        { "sprite removing a depth only the main timeline fills",
            movie({ kShape1, kPlace1, tag(39, concat({ 2, 0, 1, 0 }, concat(tag(28, { 1, 0 }), kEnd))) }),
            "DefineSprite 2, RemoveObject2: depth 1 is empty; nothing to remove" },
        { "colour transform", movie({ kShape1, tag(26, { 0x0A, 1, 0, 1, 0, 0x00 }) }),
            "PlaceObject2: colour transforms are not supported" },
    };
    return all;
}

TEST(MalformedMovie, EachFailsWithAMessageNamingTheProblem)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        try {
            // Reading a row without an exception is itself a failure.
            swf::readMovie(c.file);
            ADD_FAILURE() << "read without error";
        } catch (const swf::ParseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The bitmaps share one budget: each one small enough, together too many.
// The one that would go past it is refused before it is inflated.
TEST(MalformedMovie, BitmapsPastTheirSharedBudgetAreRefused)
{
    // 2x2 takes 16 bytes and 1x2 takes 8, so both fit a 24-byte budget and the second fails at 23.
    // The bomb's 4x2 would need 32 more. So it must be refused by its size against the budget, and
    // the expected message is the budget one, not a zlib error.
    Bytes twoByTwo = bitmap(zeros(16), 5, 2, 2, 1);
    Bytes oneByTwo = bitmap(zeros(8), 5, 1, 2, 2);
    Bytes bomb = bitmap(Bytes { 0x78, 0x9c }, 5, 4, 2, 3); // no valid stream: refused before inflating
    struct Case {
        const char* name;
        Bytes file;
        size_t budget;
        const char* message; // null: read
    };
    const Case cases[] = {
        { "within", movie({ twoByTwo, oneByTwo }), 24, nullptr },
        { "one byte short", movie({ twoByTwo, oneByTwo }), 23,
            "DefineBitsLossless2 2: 1x2 pixels would take the movie's bitmaps past the 23 bytes they may "
            "have" },
        { "refused unread", movie({ twoByTwo, bomb }), 24,
            "DefineBitsLossless2 3: 4x2 pixels would take the movie's bitmaps past the 24 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            swf::MovieReader(c.file, c.budget).read();
            // A row that reads cleanly must be one marked with a null message.
            EXPECT_EQ(c.message, nullptr);
        } catch (const swf::ParseError& e) {
            // ASSERT stops before a null message is searched for.
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(MalformedMovie, EveryTruncationOfAValidMovieFailsCleanly)
{
    // A shape, its placement and one ShowFrame (code 1), which reads without error.
    Bytes file = movie({ kShape1, kPlace1, tag(1, {}) });
    ASSERT_NO_THROW(swf::readMovie(file));
    // Every proper prefix is tried, from the empty file to all but the last byte.
    for (size_t length = 0; length < file.size(); ++length) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(swf::readMovie(cut), swf::ParseError) << length;
    }
}

TEST(MalformedMovie, MessageGivesTheTagTheCharacterAndTheByte)
{
    // Shape 1 with one fill but two fill bits, whose record picks fill 2.
    Bytes file = movie({ tag(2,
        {
            1, 0, // id
            0x00, // empty bounds
            0x01, 0x00, // one fill, solid
            1, 2, 3, // its colour
            0x00, // no lines
            0x20, // two fill bits, no line bits
            0x12, // style change: fill1 = 2 (bits 000100 10), at byte 25
            0x00, // end record
        }) });
    try {
        swf::readMovie(file);
        FAIL();
    } catch (const swf::ParseError& e) {
        // Byte 25 is 13 header bytes, 2 tag-header bytes, then 10 body bytes before the
        // style-change record.
        EXPECT_STREQ(e.what(), "DefineShape 1: fill style index 2 out of range (1 styles) at byte 25");
    }
}

} // namespace
