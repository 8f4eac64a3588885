#pragma once

// MPEG audio frames, as far as the movie needs them: reading frame headers,
// walking a whole MP3 file frame by frame, and wrapping a file in a
// DefineSound.

#include "swf/Movie.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace swf {

// A malformed MP3 buffer; the message names the byte offset of the problem.
class Mp3Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class MpegVersion : uint8_t { Mpeg1, Mpeg2, Mpeg25 };

enum class ChannelMode : uint8_t { Stereo = 0, JointStereo = 1, DualChannel = 2, Mono = 3 };

struct Mp3FrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3; // 1, 2 or 3
    bool crcProtected = false; // a 16-bit CRC follows the header
    int bitrate = 0; // bits per second
    int sampleRate = 0; // Hz
    bool padding = false; // the frame carries one extra slot
    ChannelMode channelMode = ChannelMode::Stereo;

    int samplesPerFrame() const; // per channel
    std::size_t frameLength() const; // bytes, header included
    int channels() const { return channelMode == ChannelMode::Mono ? 1 : 2; }
};

// Reads the four header bytes at the start of `bytes`. Throws Mp3Error for a
// missing sync word, reserved values, or a free-format bitrate (whose frame
// length cannot be known from the header).
Mp3FrameHeader parseMp3FrameHeader(std::span<const uint8_t> bytes);

struct Mp3Frame {
    std::size_t offset = 0; // of the header, in the walked buffer
    Mp3FrameHeader header;
};

constexpr std::size_t kId3v1Size = 128;

struct Mp3Stream {
    std::vector<Mp3Frame> frames;
    std::size_t framesEnd = 0; // offset just past the last frame
    bool hasId3v1 = false; // the framesEnd..end bytes are a 128-byte ID3v1 tag
};

// Walks a whole MP3 file from its first byte: frames back to back, then
// optionally an ID3v1 tag ("TAG" + 125 bytes) and nothing else. Throws
// Mp3Error for an empty buffer, junk between or after frames, or a last
// frame cut short.
Mp3Stream walkMp3Frames(std::span<const uint8_t> file);

// A DefineSound for an MPEG-1 Layer III file: sample rate and channels from
// its frames (all alike), 16-bit, sample count = frames x 1152, data = a
// seek-samples word of 0 followed by the file's bytes unchanged (frames and
// any ID3v1 tag). Throws Mp3Error if the file is malformed, is not MPEG-1
// Layer III, mixes sample rates or channel counts, or has a rate the movie
// cannot declare.
DefineSound makeMp3Sound(uint16_t id, std::span<const uint8_t> mp3File);

} // namespace swf
