#pragma once

// The game's audio sink on the desktop: the sound card, fed by the mixer
// from SDL's audio thread at 44.1 kHz, 16-bit stereo, in buffers of 512
// frames (11.6 ms), so a voice starts sounding within about two buffers of
// its play.
//
// The device is open only while a voice may come soon (AudioDemand): the
// runtime says while sound objects exist, the run loop says when the game
// is at rest. Voices still sounding play to their end before the device
// closes, and it opens and closes between buffers of silence, so neither
// makes a click.
//
// Finding a sound card can take a tenth of a second (more when there is
// none and every driver is tried), so the device is opened and closed on a
// thread of its own. A play that comes while it is closed or opening waits
// in the mixer and sounds from the device's first buffer. While no device
// opens, plays are dropped and the device is tried again later, the next
// time it is wanted (AudioDeviceTracker): no audio device is not an error,
// the game just plays silently until one opens.

#include "audio/Mixer.h"
#include "diagnostics/Diagnostics.h"
#include "runtime/host/AudioSink.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class AudioOutput final : public rt::host::AudioSink {
public:
    // Call after SDL_Init. The mixer must outlive the output.
    explicit AudioOutput(audio::Mixer& mixer);
    // Closes the device: no callback runs after this.
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void play(const swf::DefineSound& sound) override;
    void expectVoices(bool expected) override;
    // Main thread: whether the game is at rest (see AudioDemand).
    void rest(bool atRest);

private:
    // The device thread: opens and closes the device as wanted.
    void run();
    void changed(); // under mutex_
    bool open(); // false when no device opened
    void failed(); // says why, once per cause
    void close();
    static void fill(void* mixer, Uint8* stream, int bytes);

    audio::Mixer& mixer_;
    std::atomic<bool> open_ = false;
    std::atomic<bool> unavailable_ = false; // the last open failed: the game plays silently
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_.
    bool expected_ = false, atRest_ = false, quitting_ = false;
    uint64_t changes_ = 0;
    SDL_AudioDeviceID device_ = 0; // the device thread's
    diag::RepeatedReport failures_; // the device thread's: of opens, tried again at each press
    std::thread thread_; // last: starts once everything above stands
};

} // namespace platform
