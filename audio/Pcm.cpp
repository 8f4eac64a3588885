#include "audio/Pcm.h"

#include <algorithm>

namespace audio {

size_t Pcm::dropLeadingSilence(size_t maxFrames)
{
    size_t limit = std::min(maxFrames, frames()) * kChannels;
    auto sound = std::find_if(samples.begin(), samples.begin() + limit, [](int16_t s) { return s != 0; });
    // Whole frames only, so left and right stay paired.
    size_t dropped = size_t(sound - samples.begin()) / kChannels;
    samples.erase(samples.begin(), samples.begin() + dropped * kChannels);
    return dropped;
}

} // namespace audio
