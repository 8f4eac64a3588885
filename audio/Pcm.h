#pragma once

// Decoded sound as the mixer and the audio device take it: 16-bit signed
// samples, two channels interleaved (left, right), 44,100 frames a second.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;

struct Pcm {
    std::vector<int16_t> samples; // interleaved, kChannels per frame

    size_t frames() const { return samples.size() / kChannels; }
    double seconds() const { return double(frames()) / kSampleRate; }

    // Removes the frames at the start in which every sample is zero, but
    // never more than `maxFrames` of them; returns how many went.
    size_t dropLeadingSilence(size_t maxFrames);
};

} // namespace audio
