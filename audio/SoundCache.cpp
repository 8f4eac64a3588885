#include "audio/SoundCache.h"

#include "diagnostics/Diagnostics.h"
#include "audio/Mp3Decoder.h"

#include <cstdio>

namespace audio {

const Pcm& SoundCache::get(const swf::DefineSound& sound)
{
    {
        std::lock_guard lock(mutex_);
        if (auto found = decoded_.find(sound.id); found != decoded_.end())
            return *found->second;
    }
    // Decoding happens outside the lock so a play never waits for the worker
    // to finish some other sound. Both may decode the same one; the first kept wins.
    auto pcm = std::make_unique<Pcm>();
    try {
        *pcm = decodeMp3Sound(sound);
    } catch (const DecodeError& error) {
        diag::report(error.what());
    }
    std::lock_guard lock(mutex_);
    return *decoded_.try_emplace(sound.id, std::move(pcm)).first->second;
}

void SoundCache::preload(std::vector<const swf::DefineSound*> sounds)
{
    // Assigning stops and joins a worker that is still running.
    worker_ = std::jthread([this, sounds = std::move(sounds)](std::stop_token stop) {
        for (const swf::DefineSound* sound : sounds) {
            if (stop.stop_requested())
                return;
            get(*sound);
        }
    });
}

} // namespace audio
