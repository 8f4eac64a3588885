/*
 * Connects the mixer to an SDL audio device that is opened and closed on a thread of its own. The
 * main thread records expected voices, rest and quitting under mutex_ and bumps changes_. The
 * device thread reads these, asks AudioDeviceTracker what to do, and opens or closes the device
 * outside the lock. The main thread reads open_ and unavailable_ without the lock, and SDL's audio
 * thread calls fill, which pulls samples straight from the mixer.
 */
#include "platform/sdl/AudioOutput.h"

#include "diagnostics/Diagnostics.h"
#include "platform/AudioDeviceTracker.h"

#include <chrono>
#include <cstdio>

namespace platform {

namespace {
constexpr int kBufferFrames = 512;
} // namespace

AudioOutput::AudioOutput(audio::Mixer& mixer)
    : mixer_(mixer)
    , thread_([this] {
        run();
        // SDL keeps per-thread state (its error text) that only it frees.
        SDL_TLSCleanup();
    })
{
}

AudioOutput::~AudioOutput()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        // This wakes run, which closes the device because quitting_ makes it unwanted, and only
        // then leaves its loop.
        changed();
    }
    thread_.join();
}

void AudioOutput::changed()
{
    // A counter rather than a flag: run compares it with the value read before deciding, so a
    // change made during the decision still ends the wait.
    ++changes_;
    changed_.notify_one();
}

void AudioOutput::play(const swf::DefineSound& sound)
{
    // While the last open has failed, plays are dropped rather than left waiting for a device that
    // may never open.
    if (unavailable_.load(std::memory_order_acquire))
        return;
    mixer_.play(sound);
    if (!open_.load(std::memory_order_acquire)) {
        // Whatever the loop last said, a voice has come: the device is wanted now.
        std::lock_guard lock(mutex_);
        atRest_ = false;
        changed();
    }
}

void AudioOutput::expectVoices(bool expected)
{
    std::lock_guard lock(mutex_);
    if (expected_ != expected) {
        expected_ = expected;
        changed();
    }
}

void AudioOutput::rest(bool atRest)
{
    std::lock_guard lock(mutex_);
    if (atRest_ != atRest) {
        atRest_ = atRest;
        changed();
    }
}

void AudioOutput::run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    AudioDeviceTracker tracker(Clock::now());
    for (;;) {
        uint64_t seen = changes_;
        bool sounding = open_ && mixer_.activeVoices() > 0;
        AudioDeviceTracker::Decision decision
            = tracker.decide(Clock::now(), { expected_, atRest_, sounding, device_ != 0 });
        bool wanted = !quitting_ && decision.wantsDevice;
        // Opening and closing can be slow, so the lock is released meanwhile; afterwards the loop
        // decides again with fresh state.
        if (wanted != (device_ != 0)) {
            lock.unlock();
            if (!wanted)
                close();
            else if (open())
                tracker.opened();
            else
                tracker.failedToOpen(Clock::now());
            lock.lock();
            continue;
        }
        if (quitting_)
            break;
        auto again = [&] { return quitting_ || changes_ != seen; };
        if (decision.wakeAt)
            changed_.wait_until(lock, *decision.wakeAt, again);
        else
            changed_.wait(lock, again);
    }
}

bool AudioOutput::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed();
        return false;
    }
    SDL_AudioSpec wanted {};
    wanted.freq = audio::kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = audio::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = &mixer_;
    // No changes allowed: SDL converts if the card wants another format, so
    // the callback always gets what the mixer makes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        failed();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    device_ = device;
    failures_.cleared();
    unavailable_.store(false, std::memory_order_release);
    open_.store(true, std::memory_order_release);
    return true;
}

void AudioOutput::failed()
{
    unavailable_.store(true, std::memory_order_release);
    failures_.report(std::string("no sound: ") + SDL_GetError());
}

void AudioOutput::close()
{
    if (device_ == 0)
        return;
    // Cleared first, so any play from here on wakes the device thread again.
    open_.store(false, std::memory_order_release);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void AudioOutput::fill(void* mixer, Uint8* stream, int bytes)
{
    // SDL counts bytes and the mixer counts frames: with 16-bit stereo, 2048 bytes are 2048 / (2 *
    // 2) = 512 frames.
    static_cast<audio::Mixer*>(mixer)->mix(
        reinterpret_cast<int16_t*>(stream), size_t(bytes) / (sizeof(int16_t) * audio::kChannels));
}

} // namespace platform
