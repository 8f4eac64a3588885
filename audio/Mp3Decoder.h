#pragma once

// Turns a movie's MP3 sound into PCM in one go, from memory. The sound's
// data is the format's seek-samples word followed by MP3 frames (and perhaps
// an ID3v1 tag, which adds no samples). Mono or other-rate sounds come out
// as stereo at 44.1 kHz like the rest, and without the silence the codec
// puts before the sound, so the first sample is the sound's own.

#include "audio/Pcm.h"
#include "swf/Movie.h"

#include <stdexcept>

namespace audio {

// The sound is not MP3, or its frames cannot be decoded; the message names
// the sound's character id.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Pcm decodeMp3Sound(const swf::DefineSound& sound);

} // namespace audio
