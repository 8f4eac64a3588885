#include "platform/sdl/AudioOutput.h"

#include <cstdio>

namespace platform {

namespace {
constexpr int kBufferFrames = 512;
}

AudioOutput::AudioOutput(audio::Mixer& mixer)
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
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts if the card wants another format, so
    // the callback always gets what the mixer makes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "quindorra: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput()
{
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* mixer, Uint8* stream, int bytes)
{
    static_cast<audio::Mixer*>(mixer)->mix(
        reinterpret_cast<int16_t*>(stream), size_t(bytes) / (sizeof(int16_t) * audio::kChannels));
}

} // namespace platform
