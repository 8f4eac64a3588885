#pragma once

// The game's audio sink on the desktop: the sound card, fed by the mixer
// from SDL's audio thread at 44.1 kHz, 16-bit stereo, in buffers of 512
// frames (11.6 ms), so a voice starts sounding within about two buffers of
// its play.
//
// Finding a sound card can take a tenth of a second (more when there is
// none and every driver is tried), so the device is opened on a thread of
// its own while the game starts. Until it is open, and for good if none
// opens, plays are dropped: no audio device is not an error, the game just
// plays silently.

#include "audio/Mixer.h"
#include "runtime/host/AudioSink.h"

#include <SDL.h>

#include <atomic>
#include <thread>

namespace platform {

class AudioOutput final : public rt::host::AudioSink {
public:
    // Call after SDL_Init. The mixer must outlive the output.
    explicit AudioOutput(audio::Mixer& mixer);
    // Waits for the opening to end, then closes the device: no callback
    // runs after this.
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void play(const swf::DefineSound& sound) override;

private:
    void open();
    static void fill(void* mixer, Uint8* stream, int bytes);

    audio::Mixer& mixer_;
    std::atomic<bool> open_ = false;
    SDL_AudioDeviceID device_ = 0; // set by the opening thread, read once it is joined
    std::thread opening_; // last: starts once everything above stands
};

} // namespace platform
