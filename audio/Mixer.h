#pragma once

// The game's audio sink: every play starts a new voice that mixes with the
// ones still sounding. The main thread plays; the audio device's thread
// pulls mixed PCM (44.1 kHz, 16-bit, stereo) with `mix`. The two share no
// lock: a play is handed over through a wait-free queue and starts at the
// beginning of the next `mix`, and `mix` never allocates or waits, so a
// decode on the main thread can never hold up the device.

#include "audio/Pcm.h"
#include "audio/SoundCache.h"
#include "audio/SpscQueue.h"
#include "runtime/host/AudioSink.h"

#include <array>
#include <atomic>

namespace audio {

class Mixer final : public rt::host::AudioSink {
public:
    // More voices than the game ever has sounding at once; when all are busy
    // a new play takes over the one that has played longest.
    static constexpr int kVoices = 16;
    // Plays that may wait for the next mix. The device takes them every
    // buffer; more than this many plays between two buffers are dropped.
    static constexpr size_t kPendingPlays = 64;

    // Decodes the sounds ahead, on a worker (see SoundCache::preload).
    void preload(std::vector<const swf::DefineSound*> sounds) { cache_.preload(std::move(sounds)); }

    // Main thread (one thread only). Decodes the sound first if nothing has yet.
    void play(const swf::DefineSound& sound) override;

    // Audio thread (one thread only): starts the plays handed over since the
    // last call, writes `frames` frames of the sum of all voices, clipped to
    // 16 bits, and moves every voice on; a voice that reaches its end frees
    // its slot.
    void mix(int16_t* out, size_t frames);

    // Any thread: voices sounding, counting plays the next mix will start.
    int activeVoices() const { return active_.load(std::memory_order_acquire); }

private:
    struct Voice {
        const Pcm* pcm = nullptr; // null: a free slot
        size_t position = 0; // in frames
    };

    void startPlays();

    // Decoded sounds stay put and unchanged for the mixer's life, so the
    // audio thread reads them through plain pointers.
    SoundCache cache_;
    SpscQueue<const Pcm*, kPendingPlays> plays_;
    std::atomic<int> active_ = 0;
    std::array<Voice, kVoices> voices_; // the audio thread's own
};

} // namespace audio
