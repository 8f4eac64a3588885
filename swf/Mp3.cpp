/*
 * Parses MPEG audio frame headers from their four bytes, walks an MP3 file frame by frame, and
 * wraps an MPEG-1 Layer III file in a DefineSound. walkMp3Frames calls parseMp3FrameHeader at each
 * offset and advances by frameLength, which comes from the decoded bitrate, sample rate and
 * padding. makeMp3Sound walks the file first, then checks each frame's version, layer, rate and
 * channels before copying the bytes. Errors are Mp3Error, with the failing frame's offset appended
 * by at().
 */
#include "swf/Mp3.h"

#include <algorithm>
#include <array>
#include <string>

namespace swf {

namespace {

// Bitrates in kbit/s by bitrate index 1..14; index 0 (free format) and 15 are rejected.
constexpr std::array<std::array<int, 14>, 3> kMpeg1Bitrates { {
    { 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 }, // layer I
    { 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 }, // layer II
    { 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 }, // layer III
} };
// MPEG-2 and 2.5 share one table: row 0 serves layer I, and row 1 serves layers II and III.
constexpr std::array<std::array<int, 14>, 2> kMpeg2Bitrates { {
    { 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 }, // layer I
    { 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 }, // layers II and III
} };
// MPEG-2 halves these and MPEG-2.5 quarters them, so 44100 becomes 22050 or 11025.
constexpr std::array<int, 3> kMpeg1SampleRates { 44100, 48000, 32000 };

constexpr int kSamplesPerMpeg1Layer3Frame = 1152;

std::string at(std::size_t offset)
{
    return " at byte " + std::to_string(offset);
}

// Only a tail of exactly 128 bytes starting with TAG counts, so an ID3v1 tag must be the file's
// last bytes.
bool isId3v1(std::span<const uint8_t> rest)
{
    return rest.size() == kId3v1Size && rest[0] == 'T' && rest[1] == 'A' && rest[2] == 'G';
}

// Maps a sample rate to the movie's rate code. 48000 and 32000 Hz are valid in MPEG-1 but have no
// code, so they throw.
uint8_t soundRateCode(int sampleRate)
{
    switch (sampleRate) {
    case 11025:
        return 1;
    case 22050:
        return 2;
    case 44100:
        return 3;
    }
    throw Mp3Error("MP3: sample rate " + std::to_string(sampleRate) + " Hz cannot be stored in a movie");
}

} // namespace

int Mp3FrameHeader::samplesPerFrame() const
{
    if (layer == 1)
        return 384;
    if (layer == 3 && version != MpegVersion::Mpeg1)
        return 576;
    return 1152;
}

std::size_t Mp3FrameHeader::frameLength() const
{
    // A slot is 4 bytes in layer I and 1 byte otherwise; samples / 8 gives bytes per bit of bitrate.
    if (layer == 1)
        return static_cast<std::size_t>((12 * bitrate / sampleRate + (padding ? 1 : 0)) * 4);
    // Example: MPEG-1 layer III at 128000 bit/s and 44100 Hz gives 1152 / 8 = 144, and 144 *
    // 128000 / 44100 = 417 after integer division, or 418 with padding.
    return static_cast<std::size_t>(samplesPerFrame() / 8 * bitrate / sampleRate + (padding ? 1 : 0));
}

Mp3FrameHeader parseMp3FrameHeader(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4)
        throw Mp3Error("MP3: frame header cut short");
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        throw Mp3Error("MP3: no frame sync");

    Mp3FrameHeader header;
    // Example header FF FB 90 64: version bits 3 give MPEG-1 and layer bits 1 give layer III, and
    // the set low bit means no CRC. Bitrate index 9 gives 128 kbit/s and rate index 0 gives 44100
    // Hz, with no padding. Channel bits 1 give joint stereo.
    switch ((bytes[1] >> 3) & 3) {
    case 0:
        header.version = MpegVersion::Mpeg25;
        break;
    case 1:
        throw Mp3Error("MP3: reserved MPEG version");
    case 2:
        header.version = MpegVersion::Mpeg2;
        break;
    case 3:
        header.version = MpegVersion::Mpeg1;
        break;
    }
    const int layerBits = (bytes[1] >> 1) & 3;
    if (layerBits == 0)
        throw Mp3Error("MP3: reserved layer");
    // Layer bits 3, 2 and 1 stand for layers I, II and III, hence 4 minus the bits.
    header.layer = 4 - layerBits;
    header.crcProtected = (bytes[1] & 1) == 0;

    const int bitrateIndex = bytes[2] >> 4;
    if (bitrateIndex == 0)
        throw Mp3Error("MP3: free-format bitrate");
    if (bitrateIndex == 15)
        throw Mp3Error("MP3: bad bitrate index");
    // Indices 0 and 15 are already refused, so bitrateIndex - 1 stays within the 14 columns.
    const int kbits = header.version == MpegVersion::Mpeg1
        ? kMpeg1Bitrates[header.layer - 1][bitrateIndex - 1]
        : kMpeg2Bitrates[header.layer == 1 ? 0 : 1][bitrateIndex - 1];
    header.bitrate = kbits * 1000;

    const int rateIndex = (bytes[2] >> 2) & 3;
    if (rateIndex == 3)
        throw Mp3Error("MP3: reserved sample rate");
    const int divisor = header.version == MpegVersion::Mpeg1 ? 1
        : header.version == MpegVersion::Mpeg2               ? 2
                                                             : 4;
    header.sampleRate = kMpeg1SampleRates[rateIndex] / divisor;

    header.padding = (bytes[2] & 2) != 0;
    header.channelMode = static_cast<ChannelMode>(bytes[3] >> 6);
    if ((bytes[3] & 3) == 2)
        throw Mp3Error("MP3: reserved emphasis");
    return header;
}

Mp3Stream walkMp3Frames(std::span<const uint8_t> file)
{
    if (file.empty())
        throw Mp3Error("MP3: empty file");
    Mp3Stream stream;
    std::size_t offset = 0;
    while (offset < file.size()) {
        // The ID3v1 check runs only once a frame has been read, so a file that starts with such a
        // tag fails for having no frame sync.
        const auto rest = file.subspan(offset);
        // An ID3v1 tag starts with "TAG", which can never be a frame sync.
        if (!stream.frames.empty() && isId3v1(rest)) {
            stream.hasId3v1 = true;
            break;
        }
        Mp3FrameHeader header;
        try {
            header = parseMp3FrameHeader(rest);
        } catch (const Mp3Error& error) {
            // Rethrown with the offset added, because parseMp3FrameHeader sees only the span from
            // this frame on.
            throw Mp3Error(error.what() + at(offset));
        }
        // A frame that runs past the end is refused rather than kept partial.
        if (header.frameLength() > rest.size())
            throw Mp3Error(
                "MP3: frame of " + std::to_string(header.frameLength()) + " bytes cut short" + at(offset));
        stream.frames.push_back({ offset, header });
        offset += header.frameLength();
    }
    stream.framesEnd = stream.hasId3v1 ? file.size() - kId3v1Size : file.size();
    return stream;
}

DefineSound makeMp3Sound(uint16_t id, std::span<const uint8_t> mp3File)
{
    const Mp3Stream stream = walkMp3Frames(mp3File);
    // For a non-empty file the first pass either reads a frame at offset 0 or throws, so front()
    // always has a frame.
    const Mp3FrameHeader& first = stream.frames.front().header;
    for (const Mp3Frame& frame : stream.frames) {
        const Mp3FrameHeader& h = frame.header;
        if (h.version != MpegVersion::Mpeg1 || h.layer != 3)
            throw Mp3Error("MP3: not an MPEG-1 Layer III frame" + at(frame.offset));
        if (h.sampleRate != first.sampleRate || h.channels() != first.channels())
            throw Mp3Error("MP3: sample rate or channels change" + at(frame.offset));
    }

    DefineSound sound;
    sound.id = id;
    // Format 2 is the value readSoundStreamHead treats as MP3.
    sound.format = 2;
    sound.rate = soundRateCode(first.sampleRate);
    sound.is16Bit = true;
    sound.stereo = first.channels() == 2;
    // By now every frame is MPEG-1 Layer III and holds 1152 samples per channel, so 100 frames
    // give 115200.
    sound.sampleCount = static_cast<uint32_t>(stream.frames.size() * kSamplesPerMpeg1Layer3Frame);
    // The seek-samples word: playback starts at the first sample of the first frame.
    sound.data.assign(2 + mp3File.size(), 0);
    std::copy(mp3File.begin(), mp3File.end(), sound.data.begin() + 2);
    return sound;
}

} // namespace swf
