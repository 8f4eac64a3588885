#pragma once

// The game's audio sink: every play starts a new voice that mixes with the
// ones still sounding. The main thread plays; the audio device's thread
// pulls mixed PCM (44.1 kHz, 16-bit, stereo) with `mix`. Neither blocks the
// other for longer than one mix of a device buffer, and `mix` never
// allocates.

#include "audio/Pcm.h"
#include "audio/SoundCache.h"
#include "runtime/host/AudioSink.h"

#include <array>
#include <mutex>

namespace audio {

class Mixer final : public rt::host::AudioSink {
public:
    // More voices than the game ever has sounding at once; when all are busy
    // a new play takes over the one that has played longest.
    static constexpr int kVoices = 16;

    // Decodes the sounds ahead, on a worker (see SoundCache::preload).
    void preload(std::vector<const swf::DefineSound*> sounds) { cache_.preload(std::move(sounds)); }

    // Main thread. Decodes the sound first if nothing has yet.
    void play(const swf::DefineSound& sound) override;

    // Audio thread: writes `frames` frames of the sum of all voices, clipped
    // to 16 bits, and moves every voice on; a voice that reaches its end
    // frees its slot.
    void mix(int16_t* out, size_t frames);

    int activeVoices() const;

private:
    struct Voice {
        const Pcm* pcm = nullptr; // null: a free slot
        size_t position = 0; // in frames
    };

    SoundCache cache_;
    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_;
};

} // namespace audio
