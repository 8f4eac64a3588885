#pragma once

// Each movie sound decoded once, by character id, for the whole run. A sound
// is decoded by whoever asks first: the main thread at its first play, or a
// worker that `preload` starts so that first plays find their sound ready.
// An entry is complete before it is published and never changes or goes
// afterwards, so a reference handed out stays valid, and may be read from any
// thread it is passed to, while the cache lives.

#include "audio/Pcm.h"
#include "swf/Movie.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

class SoundCache {
public:
    SoundCache() = default;
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The decoded sound. A sound that does not decode is reported on
    // standard error and stays empty, so it plays as silence.
    const Pcm& get(const swf::DefineSound& sound);

    // Decodes these sounds on a worker thread. They must outlive the cache.
    void preload(std::vector<const swf::DefineSound*> sounds);

private:
    std::mutex mutex_;
    std::map<uint16_t, std::unique_ptr<const Pcm>> decoded_;
    // Last, so it is stopped and joined before the sounds go.
    std::jthread worker_;
};

} // namespace audio
