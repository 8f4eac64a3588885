/*
 * Mixes voices across two threads. `play` runs on the main thread: it gets the decoded sound from
 * the cache and hands a pointer to it over the queue. `mix` runs on the audio thread: it first
 * moves queued plays into voice slots, then sums the voices chunk by chunk. active_ counts queued
 * and sounding voices together, and it drops by one wherever a play ends: the queue was full, a
 * voice was taken over, or a voice reached its end.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <limits>

namespace audio {

void Mixer::play(const swf::DefineSound& sound)
{
    const Pcm& pcm = cache_.get(sound);
    // A sound that failed to decode is empty, so it is never queued and takes no slot.
    if (pcm.frames() == 0)
        return;
    // Counted before the hand-over, so the audio thread never takes the
    // count below the voices it knows of.
    active_.fetch_add(1, std::memory_order_acq_rel);
    // The push fails when kPendingPlays plays are already waiting; the count taken above is given
    // back.
    if (!plays_.push(&pcm))
        active_.fetch_sub(1, std::memory_order_acq_rel);
}

void Mixer::startPlays()
{
    while (std::optional<const Pcm*> pcm = plays_.pop()) {
        auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.pcm; });
        // All kVoices slots are busy, so the voice with the largest position is replaced. Its
        // count goes, since the new play was counted when queued.
        if (slot == voices_.end()) {
            slot = std::max_element(voices_.begin(), voices_.end(),
                [](const Voice& a, const Voice& b) { return a.position < b.position; });
            active_.fetch_sub(1, std::memory_order_acq_rel);
        }
        *slot = { *pcm, 0 };
    }
}

void Mixer::mix(int16_t* out, size_t frames)
{
    // Voices are summed at 32 bits and clipped once, so two loud voices
    // saturate instead of wrapping around.
    constexpr size_t kChunkFrames = 256;
    // On the audio thread's stack, so mixing allocates nothing.
    std::array<int32_t, kChunkFrames * kChannels> sum;

    startPlays();
    for (size_t done = 0; done < frames;) {
        // For example, 600 frames are mixed as chunks of 256, 256 and 88.
        size_t n = std::min(kChunkFrames, frames - done);
        std::fill_n(sum.begin(), n * kChannels, 0);
        for (Voice& voice : voices_) {
            if (!voice.pcm)
                continue;
            // A voice with fewer frames left than the chunk adds only those frames; the rest of
            // sum keeps the other voices' values.
            size_t take = std::min(n, voice.pcm->frames() - voice.position);
            const int16_t* from = voice.pcm->samples.data() + voice.position * kChannels;
            for (size_t i = 0; i < take * kChannels; ++i)
                sum[i] += from[i];
            voice.position += take;
            // The freed slot is found by the next startPlays.
            if (voice.position == voice.pcm->frames()) {
                voice = {};
                active_.fetch_sub(1, std::memory_order_acq_rel);
            }
        }
        for (size_t i = 0; i < n * kChannels; ++i)
            out[done * kChannels + i] = int16_t(std::clamp<int32_t>(
                sum[i], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
        done += n;
    }
}

} // namespace audio
