#include "platform/sdl/AudioOutput.h"

#include "platform/AudioDemand.h"

#include <chrono>
#include <cstdio>

namespace platform {

namespace {
constexpr int kBufferFrames = 512;
// How often the device thread looks whether the last voices have ended.
constexpr std::chrono::milliseconds kQuietCheck(50);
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
        changed();
    }
    thread_.join();
}

void AudioOutput::changed()
{
    ++changes_;
    changed_.notify_one();
}

void AudioOutput::play(const swf::DefineSound& sound)
{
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
    Clock::time_point lastBusy = Clock::now();
    bool wasBusy = false;
    for (;;) {
        uint64_t seen = changes_;
        bool sounding = open_ && mixer_.activeVoices() > 0;
        bool busy = sounding || (expected_ && !atRest_);
        Clock::time_point now = Clock::now();
        // The thread sleeps through a busy stretch: its end is this pass.
        if (busy || wasBusy)
            lastBusy = now;
        wasBusy = busy;
        AudioDemand demand { expected_, atRest_, sounding,
            std::chrono::duration_cast<std::chrono::milliseconds>(now - lastBusy) };
        // A failed open is not tried again: finding no card can take seconds,
        // and quitting would wait for it.
        bool wanted = !quitting_ && !unavailable_ && demand.wantsDevice();
        if (wanted != (device_ != 0)) {
            lock.unlock();
            wanted ? open() : close();
            lock.lock();
            continue;
        }
        if (quitting_)
            break;
        auto again = [&] { return quitting_ || changes_ != seen; };
        if (device_ != 0 && sounding)
            changed_.wait_for(lock, kQuietCheck, again); // to see the last voice end
        else if (device_ != 0 && (atRest_ || !expected_))
            changed_.wait_for(lock, AudioDemand::kRestGrace - demand.quietFor, again);
        else
            changed_.wait(lock, again);
    }
}

void AudioOutput::open()
{
    if (device_ != 0)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_.store(true, std::memory_order_release);
        std::fprintf(stderr, "quindorra: no sound: %s\n", SDL_GetError());
        return;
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
        unavailable_.store(true, std::memory_order_release);
        std::fprintf(stderr, "quindorra: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
    device_ = device;
    open_.store(true, std::memory_order_release);
}

void AudioOutput::close()
{
    if (device_ == 0)
        return;
    open_.store(false, std::memory_order_release);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void AudioOutput::fill(void* mixer, Uint8* stream, int bytes)
{
    static_cast<audio::Mixer*>(mixer)->mix(
        reinterpret_cast<int16_t*>(stream), size_t(bytes) / (sizeof(int16_t) * audio::kChannels));
}

} // namespace platform
