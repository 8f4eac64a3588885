/*
 * Tests the MP3 support: how parseMp3FrameHeader reads fields and frame lengths, how walkMp3Frames
 * splits a file into frames with an optional trailing ID3v1 tag, and how makeMp3Sound turns a file
 * into a DefineSound. Real voice files under QUINDORRA_ASSETS are checked alongside frames built
 * from a four-byte header and a zero body. Every malformed input must throw Mp3Error with an exact
 * message naming the problem and its byte offset.
 */
#include "swf/Mp3.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT: a missing file records a failure and yields empty Bytes, so the
    // checks that follow fail as well.
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes voice(const std::string& name)
{
    return readFile(std::string(QUINDORRA_ASSETS) + "/voices/" + name);
}

// A whole frame: the given header and a zero body of the length the header implies.
Bytes frame(std::array<uint8_t, 4> header)
{
    Bytes bytes(header.begin(), header.end());
    // The vector is resized to the full frame length, header included, so the four header bytes
    // are kept and the rest is zero.
    bytes.resize(swf::parseMp3FrameHeader(bytes).frameLength());
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// MPEG-1 Layer III, no CRC, 128 kbit/s, 44.1 kHz, joint stereo; unpadded and padded.
const std::array<uint8_t, 4> kPlain { 0xFF, 0xFB, 0x90, 0x64 };
// The two headers differ only in bit 0x02 of the third byte, which adds one padding byte, so the
// frames are 417 and 418 bytes long.
const std::array<uint8_t, 4> kPadded { 0xFF, 0xFB, 0x92, 0x64 };

Bytes id3v1(uint8_t genre)
{
    // The tag is kId3v1Size zero bytes, with "TAG" at the start and the genre in the last byte.
    Bytes tag(swf::kId3v1Size, 0);
    tag[0] = 'T', tag[1] = 'A', tag[2] = 'G';
    tag.back() = genre;
    return tag;
}

struct VoiceCase {
    const char* file;
    std::size_t frames;
    bool id3v1;
};

// gtest names each parameter by its file in test output.
void PrintTo(const VoiceCase& c, std::ostream* out)
{
    *out << c.file;
}

class Voices : public testing::TestWithParam<VoiceCase> { };

TEST_P(Voices, AreWholeFramesOf128KbitJointStereoAt44100Hz)
{
    const VoiceCase& c = GetParam();
    const Bytes file = voice(c.file);
    const swf::Mp3Stream stream = swf::walkMp3Frames(file);

    EXPECT_EQ(stream.frames.size(), c.frames);
    for (const swf::Mp3Frame& f : stream.frames) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(f.header.version, swf::MpegVersion::Mpeg1);
        EXPECT_EQ(f.header.layer, 3);
        EXPECT_EQ(f.header.sampleRate, 44100);
        EXPECT_EQ(f.header.bitrate, 128000);
        EXPECT_EQ(f.header.channelMode, swf::ChannelMode::JointStereo);
        EXPECT_EQ(f.header.samplesPerFrame(), 1152);
    }
    EXPECT_EQ(stream.hasId3v1, c.id3v1);
    // Whatever follows the last frame must be exactly one tag, or nothing at all.
    EXPECT_EQ(file.size() - stream.framesEnd, c.id3v1 ? swf::kId3v1Size : 0u);
}

INSTANTIATE_TEST_SUITE_P(Animals, Voices,
    testing::Values(VoiceCase { "cat.mp3", 66, false }, VoiceCase { "lion.mp3", 111, false },
        VoiceCase { "dog.mp3", 47, false }, VoiceCase { "cow.mp3", 93, true }));

TEST(Voices, CowEndsWithAnEmptyId3v1TagOfGenre12)
{
    const Bytes file = voice("cow.mp3");
    ASSERT_GE(file.size(), swf::kId3v1Size);
    // Everything other than the marker and genre 12 must be zero for the tags to compare equal.
    EXPECT_EQ(Bytes(file.end() - swf::kId3v1Size, file.end()), id3v1(12));
}

TEST(Mp3Sound, IsTheWholeFileAfterAZeroSeekWordWithFrameCountTimes1152Samples)
{
    const Bytes file = voice("cow.mp3");
    const swf::DefineSound sound = swf::makeMp3Sound(2, file);

    EXPECT_EQ(sound.id, 2);
    EXPECT_EQ(sound.format, 2);
    EXPECT_EQ(sound.rate, 3);
    EXPECT_TRUE(sound.is16Bit);
    EXPECT_TRUE(sound.stereo);
    // 93 frames times 1152 samples per frame gives 107136.
    EXPECT_EQ(sound.sampleCount, 93u * 1152u);
    // The data is two zero bytes followed by the unchanged file, its trailing ID3v1 tag included.
    EXPECT_EQ(sound.data, concat({ { 0, 0 }, file }));
}

TEST(Mp3Sound, MonoFramesMakeAMonoSound)
{
    const Bytes file = frame({ 0xFF, 0xFB, 0x90, 0xC4 });
    const swf::DefineSound sound = swf::makeMp3Sound(1, concat({ file, file }));
    EXPECT_FALSE(sound.stereo);
    EXPECT_EQ(sound.sampleCount, 2u * 1152u);
}

struct HeaderCase {
    const char* name;
    std::array<uint8_t, 4> bytes;
    swf::MpegVersion version;
    int layer, bitrate, sampleRate;
    swf::ChannelMode mode;
    int samples;
    std::size_t length;
};

TEST(Mp3FrameHeader, ReadsFieldsAndFrameLengths)
{
    using enum swf::MpegVersion;
    using enum swf::ChannelMode;
    const HeaderCase cases[] = {
        { "MPEG-1 III 128k 44.1k", kPlain, Mpeg1, 3, 128000, 44100, JointStereo, 1152, 417 },
        { "same, padded", kPadded, Mpeg1, 3, 128000, 44100, JointStereo, 1152, 418 },
        { "MPEG-1 III 320k 48k stereo", { 0xFF, 0xFB, 0xE4, 0x00 }, Mpeg1, 3, 320000, 48000, Stereo, 1152,
            960 },
        { "MPEG-1 II 192k 32k dual", { 0xFF, 0xFD, 0xA8, 0x80 }, Mpeg1, 2, 192000, 32000, DualChannel, 1152,
            864 },
        { "MPEG-1 I 384k 44.1k", { 0xFF, 0xFF, 0xC0, 0x00 }, Mpeg1, 1, 384000, 44100, Stereo, 384, 416 },
        { "MPEG-2 III 64k 22.05k mono", { 0xFF, 0xF3, 0x80, 0xC0 }, Mpeg2, 3, 64000, 22050, Mono, 576, 208 },
        { "MPEG-2.5 III 8k 8k mono", { 0xFF, 0xE3, 0x18, 0xC0 }, Mpeg25, 3, 8000, 8000, Mono, 576, 72 },
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const swf::Mp3FrameHeader h = swf::parseMp3FrameHeader(c.bytes);
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.layer, c.layer);
        EXPECT_EQ(h.bitrate, c.bitrate);
        EXPECT_EQ(h.sampleRate, c.sampleRate);
        EXPECT_EQ(h.channelMode, c.mode);
        EXPECT_EQ(h.samplesPerFrame(), c.samples);
        EXPECT_EQ(h.frameLength(), c.length);
    }
}

TEST(Mp3Walk, FramesOfBothLengthsAndATrailingTag)
{
    // The second frame starts at 417, and framesEnd, 835, stops before the 128-byte tag.
    const swf::Mp3Stream stream = swf::walkMp3Frames(concat({ frame(kPlain), frame(kPadded), id3v1(0) }));
    ASSERT_EQ(stream.frames.size(), 2u);
    EXPECT_EQ(stream.frames[0].offset, 0u);
    EXPECT_EQ(stream.frames[1].offset, 417u);
    EXPECT_EQ(stream.framesEnd, 417u + 418u);
    EXPECT_TRUE(stream.hasId3v1);
}

struct BadCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

TEST(Mp3Walk, RejectsMalformedFilesNamingTheProblemAndOffset)
{
    const Bytes good = frame(kPlain);
    Bytes cut = good;
    cut.pop_back();
    Bytes shortTag = id3v1(12);
    shortTag.pop_back();
    // A tag is accepted only as the exact final bytes after frames. Alone, shortened or followed
    // by more data, it is read as a frame and fails the sync at its own offset.
    const BadCase cases[] = {
        { "empty", {}, "MP3: empty file" },
        { "leading junk", concat({ { 0x00 }, good }), "MP3: no frame sync at byte 0" },
        { "junk after a frame", concat({ good, { 'x', 'y', 'z', 'w' } }), "MP3: no frame sync at byte 417" },
        { "last frame cut short", concat({ good, cut }), "MP3: frame of 417 bytes cut short at byte 417" },
        { "header cut short", concat({ good, { 0xFF, 0xFB } }), "MP3: frame header cut short at byte 417" },
        { "tag alone", id3v1(12), "MP3: no frame sync at byte 0" },
        { "tag too short", concat({ good, shortTag }), "MP3: no frame sync at byte 417" },
        { "tag not last", concat({ good, id3v1(12), good }), "MP3: no frame sync at byte 417" },
        { "reserved version", { 0xFF, 0xEB, 0x90, 0x64 }, "MP3: reserved MPEG version at byte 0" },
        { "reserved layer", { 0xFF, 0xF9, 0x90, 0x64 }, "MP3: reserved layer at byte 0" },
        { "free format", { 0xFF, 0xFB, 0x00, 0x64 }, "MP3: free-format bitrate at byte 0" },
        { "bad bitrate", { 0xFF, 0xFB, 0xF0, 0x64 }, "MP3: bad bitrate index at byte 0" },
        { "reserved rate", { 0xFF, 0xFB, 0x9C, 0x64 }, "MP3: reserved sample rate at byte 0" },
        { "reserved emphasis", { 0xFF, 0xFB, 0x90, 0x66 }, "MP3: reserved emphasis at byte 0" },
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            swf::walkMp3Frames(c.bytes);
            // If no exception is thrown, this records a failure; an exception of any other type
            // escapes and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const swf::Mp3Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Mp3Sound, RejectsWhatAMovieCannotDeclare)
{
    // makeMp3Sound is stricter than the walker. Layer II, MPEG-2 and 48 kHz headers all parse, but
    // only MPEG-1 Layer III at a rate a movie can declare is accepted, and a change between frames
    // is reported at the second frame's offset, 417.
    const BadCase cases[] = {
        { "layer II", frame({ 0xFF, 0xFD, 0xA8, 0x80 }), "MP3: not an MPEG-1 Layer III frame at byte 0" },
        { "MPEG-2", frame({ 0xFF, 0xF3, 0x80, 0xC0 }), "MP3: not an MPEG-1 Layer III frame at byte 0" },
        { "48 kHz", frame({ 0xFF, 0xFB, 0xE4, 0x00 }),
            "MP3: sample rate 48000 Hz cannot be stored in a movie" },
        { "rate changes", concat({ frame(kPlain), frame({ 0xFF, 0xFB, 0xE4, 0x00 }) }),
            "MP3: sample rate or channels change at byte 417" },
        { "channels change", concat({ frame(kPlain), frame({ 0xFF, 0xFB, 0x90, 0xC4 }) }),
            "MP3: sample rate or channels change at byte 417" },
        { "junk", { 0x12, 0x34, 0x56, 0x78 }, "MP3: no frame sync at byte 0" },
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            swf::makeMp3Sound(1, c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const swf::Mp3Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
