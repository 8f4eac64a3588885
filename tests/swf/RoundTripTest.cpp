#include "SampleMovie.h"

#include "swf/Reader.h"
#include "swf/RecordReader.h"
#include "swf/RecordWriter.h"
#include "swf/Writer.h"

#include <gtest/gtest.h>

namespace {

using swf::test::sampleMovie;

TEST(RoundTrip, ReadingWhatWasWrittenGivesTheSameMovie)
{
    swf::Movie movie = sampleMovie();
    std::vector<uint8_t> bytes = swf::writeMovie(movie);
    EXPECT_EQ(swf::readMovie(bytes), movie);
}

TEST(RoundTrip, RewritingGivesTheSameBytes)
{
    std::vector<uint8_t> bytes = swf::writeMovie(sampleMovie());
    EXPECT_EQ(swf::writeMovie(swf::readMovie(bytes)), bytes);
}

TEST(RoundTrip, FontWithLargeOutlinesUsesWideOffsets)
{
    swf::Movie movie = swf::test::wideFontMovie();
    std::vector<uint8_t> bytes = swf::writeMovie(movie);
    ASSERT_GT(bytes.size(), 0x10000u);
    // Header (13 bytes), long tag header (6), id (2), then the flags: WideOffsets is bit 3.
    EXPECT_EQ(bytes[21] & 0x08, 0x08);
    EXPECT_EQ(swf::readMovie(bytes), movie);
}

TEST(RoundTrip, FirstShapeVersionCounts255FillsWithoutTheExtendedForm)
{
    swf::Movie movie;
    movie.tags
        = { swf::DefineShape { .id = 1, .version = 1, .styles = { std::vector<swf::FillStyle>(255), {} } } };
    std::vector<uint8_t> bytes = swf::writeMovie(movie);
    EXPECT_EQ(bytes[13 + 6 + 2 + 1], 0xFF); // header, long tag header, id, bounds, then the count
    EXPECT_EQ(swf::readMovie(bytes), movie);
}

TEST(RoundTrip, HeaderAndFirstTagHaveTheirKnownBytes)
{
    swf::Movie movie;
    movie.header
        = { .version = 11, .frameSize = { 0, 11000, 0, 8000 }, .frameRate = 0x1800, .frameCount = 4 };
    movie.tags = { swf::FileAttributes { 0x18 } };
    std::vector<uint8_t> expected = {
        'F', 'W', 'S', 11, 29, 0, 0, 0, // file length
        0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, // 15-bit rectangle 0..11000 x 0..8000
        0x00, 0x18, // 24.0 frames a second
        4, 0, // frames
        0x44, 0x11, 0x18, 0, 0, 0, // FileAttributes (69), 4 bytes
        0, 0, // End
    };
    EXPECT_EQ(swf::writeMovie(movie), expected);
}

// The rotate/skew pair comes as RotateSkew0, the matrix's b (how x moves
// y), then RotateSkew1, its c.
TEST(RoundTrip, AMatrixHasItsKnownBytes)
{
    const swf::Matrix m { .rotateSkew = std::pair { 0x8000, -0x4000 }, .translateX = 20, .translateY = -40 };
    // No scale; rotate/skew in 17 bits (0 1 10001), 0.5 and -0.25 as 16.16
    // (0 1000 0000 0000 0000, 1 1100 0000 0000 0000); translation in 7 bits
    // (00111 0010100 1011000); padding.
    const std::vector<uint8_t> expected = { 0x62, 0x80, 0x00, 0xE0, 0x00, 0x1C, 0xA5, 0x80 };
    swf::BitWriter w;
    swf::writeMatrix(w, m);
    EXPECT_EQ(w.data(), expected);
    swf::BitReader r(expected, 0, "Test");
    swf::Matrix read = swf::readMatrix(r);
    EXPECT_EQ(read, m);
    EXPECT_EQ(read.b(), 0.5);
    EXPECT_EQ(read.c(), -0.25);
    EXPECT_TRUE(r.atEnd());
}

TEST(RoundTrip, BitmapAndSoundTagsAlwaysHaveLongHeaders)
{
    swf::Movie movie;
    movie.tags = { swf::DefineSound { .id = 1 } };
    std::vector<uint8_t> bytes = swf::writeMovie(movie);
    // Header of 13 bytes (empty rectangle), then code 14 with the long-length marker.
    EXPECT_EQ(bytes[13], (14 << 6 | 0x3F) & 0xFF);
    EXPECT_EQ(bytes[14], 14 >> 2);
    EXPECT_EQ(bytes[15], 7); // id, format byte, sample count
}

TEST(RoundTrip, UnknownTagsAreSkipped)
{
    swf::Movie movie;
    movie.tags = { swf::ShowFrame {} };
    std::vector<uint8_t> bytes = swf::writeMovie(movie);
    // Insert a DoAction (12) of two bytes before ShowFrame; fix the length field.
    std::vector<uint8_t> extra = { 0x02, 0x03, 0xAA, 0xBB }; // code 12 << 6 | length 2
    bytes.insert(bytes.begin() + 13, extra.begin(), extra.end());
    bytes[4] = static_cast<uint8_t>(bytes.size());
    EXPECT_EQ(swf::readMovie(bytes), movie);
}

TEST(RoundTrip, WriterRejectsWhatTheFormatCannotHold)
{
    swf::Movie edge;
    edge.tags = { swf::DefineShape { .id = 1, .records = { swf::StraightEdge { 70000, 0 } } } };
    EXPECT_THROW(swf::writeMovie(edge), std::invalid_argument);

    swf::Movie font;
    font.tags = { swf::DefineFont3 { .id = 1, .glyphs = { {} }, .codes = {} } };
    EXPECT_THROW(swf::writeMovie(font), std::invalid_argument);

    swf::Movie emptyChange;
    emptyChange.tags = { swf::DefineShape { .id = 1, .records = { swf::StyleChange {} } } };
    EXPECT_THROW(swf::writeMovie(emptyChange), std::invalid_argument);
}

} // namespace
