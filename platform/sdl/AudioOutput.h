#pragma once

// The sound card, fed by the mixer from SDL's audio thread: 44.1 kHz, 16-bit
// stereo, in buffers of 512 frames (11.6 ms), so a voice starts sounding
// within about two buffers of its play. No audio device is not an error: the
// output then stays closed and the game plays silently.

#include "audio/Mixer.h"

#include <SDL.h>

namespace platform {

class AudioOutput {
public:
    // Starts pulling from `mixer` at once when a device opens. The mixer
    // must outlive the output.
    explicit AudioOutput(audio::Mixer& mixer);
    // Closes the device: no callback runs after this.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isOpen() const { return device_ != 0; }

private:
    static void fill(void* mixer, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
};

} // namespace platform
