#include "platform/sdl/AudioOutput.h"

#include <chrono>
#include <cstdio>
#include <utility>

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
    }
    changed_.notify_one();
    thread_.join();
}

void AudioOutput::play(const swf::DefineSound& sound)
{
    if (open_.load(std::memory_order_acquire))
        mixer_.play(sound);
}

void AudioOutput::expectVoices(bool expected)
{
    {
        std::lock_guard lock(mutex_);
        wanted_ = expected;
    }
    changed_.notify_one();
}

void AudioOutput::run()
{
    std::unique_lock lock(mutex_);
    bool applied = false; // what the device was last made to match
    for (;;) {
        changed_.wait(lock, [&] { return quitting_ || wanted_ != applied; });
        if (quitting_)
            break;
        if (wanted_) {
            lock.unlock();
            open();
            lock.lock();
            applied = true;
            continue;
        }
        // Voices already sounding play to their end, unless more are wanted meanwhile.
        while (open_ && mixer_.activeVoices() > 0)
            if (changed_.wait_for(lock, kQuietCheck, [&] { return quitting_ || wanted_; }))
                break;
        if (quitting_ || wanted_)
            continue;
        lock.unlock();
        close();
        lock.lock();
        applied = false;
    }
    lock.unlock();
    close();
}

void AudioOutput::open()
{
    if (device_ != 0)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!std::exchange(failed_, true))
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
        if (!std::exchange(failed_, true))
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
