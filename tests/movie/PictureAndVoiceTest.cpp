/*
 * Checks the movie's pictures and voices. Each picture must be a 200 by 200 lossless bitmap whose
 * pixels are either fully clear with no colour or fully opaque, with clear corners and a sizable
 * opaque head. The looks of one animal must differ from each other. Each voice is walked as MP3
 * frames after a two-byte prefix, and its frame count, ID3v1 trailer, sample count and every frame
 * header are compared with the expected values.
 */
#include "MovieUnderTest.h"

#include "swf/Mp3.h"

#include <gtest/gtest.h>

#include <span>

namespace moviec::testing {
namespace {

TEST(Pictures, AreOpaqueOrClearHeadsOnTransparentSquares)
{
    const std::vector<uint16_t> bitmaps { 34, 36, 38, 41, 43, 45, 48, 50, 51, 65, 67, 69 };
    for (uint16_t id : bitmaps) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const swf::DefineBitsLossless* picture = movieUnderTest().library.bitmap(id);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 200);
        EXPECT_EQ(picture->height, 200);
        // The pixel loop and the corner indexes below rely on width times height entries. A
        // mismatch here ends the whole test, not just this bitmap.
        ASSERT_EQ(picture->argb.size(), 200u * 200u);
        size_t opaque = 0;
        for (uint32_t pixel : picture->argb) {
            // Alpha is the top byte of each ARGB word.
            uint32_t alpha = pixel >> 24;
            ASSERT_TRUE(alpha == 0 || alpha == 255) << std::hex << pixel;
            if (alpha == 0) {
                ASSERT_EQ(pixel, 0u) << "premultiplied: a clear pixel has no colour";
            }
            opaque += alpha == 255;
        }
        // Indexes 0, 199, 39800 and 39999 are the four corner pixels of a square with rows 200
        // pixels wide.
        for (size_t corner : { 0, 199, 199 * 200, 200 * 200 - 1 })
            EXPECT_EQ(picture->argb[corner], 0u) << "corner " << corner;
        // More than 10000 of the 40000 pixels must be opaque.
        EXPECT_GT(opaque, 200u * 200u / 4) << "the head fills a good part of the square";
    }
    // The looks of one animal differ.
    for (auto [a, b] : { std::pair { 34, 36 }, { 34, 38 }, { 41, 43 }, { 41, 45 }, { 48, 50 }, { 48, 51 },
             { 65, 67 }, { 65, 69 } })
        EXPECT_NE(movieUnderTest().library.bitmap(a)->argb, movieUnderTest().library.bitmap(b)->argb)
            << a << " and " << b;
}

// One voice: its sound id, its class name, the expected number of MP3 frames, and whether the data
// carries an ID3v1 trailer.
struct VoiceCase {
    uint16_t id;
    const char* className;
    size_t frames;
    bool id3v1;
};

TEST(Voices, AreWholeMp3FramesOf128KbitJointStereoAt44100Hz)
{
    const VoiceCase cases[] = { { 4, "z_cat", 66, false }, { 1, "z_lion", 111, false },
        { 3, "z_dog", 47, false }, { 2, "z_korova", 93, true } };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.className);
        const swf::DefineSound* sound = movieUnderTest().library.sound(c.id);
        ASSERT_TRUE(sound);
        EXPECT_EQ(*movieUnderTest().library.className(c.id), c.className);
        EXPECT_EQ(sound->format, 2);
        EXPECT_EQ(sound->rate, 3);
        EXPECT_TRUE(sound->is16Bit);
        EXPECT_TRUE(sound->stereo);
        // The first two bytes must both be zero, and the MP3 frames are walked from byte 2 on.
        ASSERT_GE(sound->data.size(), 2u);
        EXPECT_EQ(sound->data[0], 0);
        EXPECT_EQ(sound->data[1], 0);
        swf::Mp3Stream stream = swf::walkMp3Frames(std::span(sound->data).subspan(2));
        EXPECT_EQ(stream.frames.size(), c.frames);
        EXPECT_EQ(stream.hasId3v1, c.id3v1);
        // Each frame counts 1152 samples, so z_cat's 66 frames must give 76032.
        EXPECT_EQ(sound->sampleCount, c.frames * 1152);
        for (const swf::Mp3Frame& frame : stream.frames) {
            ASSERT_EQ(frame.header.version, swf::MpegVersion::Mpeg1);
            ASSERT_EQ(frame.header.layer, 3);
            ASSERT_EQ(frame.header.sampleRate, 44100);
            ASSERT_EQ(frame.header.bitrate, 128000);
            ASSERT_EQ(frame.header.channelMode, swf::ChannelMode::JointStereo);
        }
    }
}

} // namespace
} // namespace moviec::testing
