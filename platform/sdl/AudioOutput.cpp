#include "platform/sdl/AudioOutput.h"

#include <cstdio>

namespace platform {

namespace {
constexpr int kBufferFrames = 512;
}

AudioOutput::AudioOutput(audio::Mixer& mixer)
    : mixer_(mixer)
    , opening_([this] {
        open();
        // SDL keeps per-thread state (its error text) that only it frees.
        SDL_TLSCleanup();
    })
{
}

AudioOutput::~AudioOutput()
{
    opening_.join();
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::play(const swf::DefineSound& sound)
{
    if (open_.load(std::memory_order_acquire))
        mixer_.play(sound);
}

void AudioOutput::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
        std::fprintf(stderr, "quindorra: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
    device_ = device;
    open_.store(true, std::memory_order_release);
}

void AudioOutput::fill(void* mixer, Uint8* stream, int bytes)
{
    static_cast<audio::Mixer*>(mixer)->mix(
        reinterpret_cast<int16_t*>(stream), size_t(bytes) / (sizeof(int16_t) * audio::kChannels));
}

} // namespace platform
