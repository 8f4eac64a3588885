#include "audio/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

namespace audio {

namespace {

constexpr uint8_t kFormatMp3 = 2;
constexpr size_t kSeekSamplesSize = 2;
// At 8 kbit/s, the lowest rate there is, a second of sound takes 1000 bytes
// and comes out as 44,100 frames.
constexpr size_t kMaxFramesPerByte = 45;
// Samples a layer III decoder gives out before the first of its input.
constexpr int kDecoderDelay = 529;

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

[[noreturn]] void fail(const swf::DefineSound& sound, const std::string& problem)
{
    throw DecodeError("sound " + std::to_string(sound.id) + ": " + problem);
}

Handle openFeed(const swf::DefineSound& sound)
{
    // Older libmpg123 needs this once per process; newer ones ignore it.
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        fail(sound, std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(error));
    // Stereo output is forced before opening, so every sound mixes the same way.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_GAPLESS, 0);
    mpg123_format_none(handle.get());
    mpg123_format(handle.get(), kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        fail(sound, std::string("cannot open the MP3 feed: ") + mpg123_strerror(handle.get()));
    return handle;
}

// The most that decoding can put before the sound, in output frames: an
// encoder's start-up delay is under one MPEG frame (LAME's is 576 samples),
// then comes the decoder's own.
size_t codecLeadIn(mpg123_handle* handle)
{
    mpg123_frameinfo2 info {};
    int samplesPerFrame = mpg123_spf(handle);
    if (mpg123_info2(handle, &info) != MPG123_OK || samplesPerFrame <= 0 || info.rate <= 0)
        return 0;
    return size_t(samplesPerFrame + kDecoderDelay) * kSampleRate / size_t(info.rate);
}

} // namespace

Pcm decodeMp3Sound(const swf::DefineSound& sound)
{
    if (sound.format != kFormatMp3)
        fail(sound, "format " + std::to_string(sound.format) + " is not MP3");
    if (sound.data.size() <= kSeekSamplesSize)
        fail(sound, "no MP3 frames");

    Handle handle = openFeed(sound);
    if (mpg123_feed(handle.get(), sound.data.data() + kSeekSamplesSize, sound.data.size() - kSeekSamplesSize)
        != MPG123_OK)
        fail(sound, std::string("cannot feed the MP3 data: ") + mpg123_strerror(handle.get()));

    Pcm pcm;
    // The declared sample count is a good first guess at the size, but the
    // file may declare anything: never more than the data could hold.
    size_t frames = std::min(size_t(sound.sampleCount), sound.data.size() * kMaxFramesPerByte);
    pcm.samples.reserve(frames * kChannels);
    int16_t chunk[8192];
    for (;;) {
        size_t bytes = 0;
        int status = mpg123_read(handle.get(), reinterpret_cast<unsigned char*>(chunk), sizeof chunk, &bytes);
        pcm.samples.insert(pcm.samples.end(), chunk, chunk + bytes / sizeof(int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            fail(sound, std::string("cannot decode: ") + mpg123_strerror(handle.get()));
    }
    if (pcm.samples.empty())
        fail(sound, "no MP3 frame decodes to sound");
    // A voice must sound the moment it is played. With a LAME tag,
    // libmpg123 cuts the codec's lead-in exactly (gapless decoding); the
    // movie's voices carry none, and there the lead-in comes out as digital
    // silence, dropped here. Only zeros go, so nothing audible changes.
    pcm.dropLeadingSilence(codecLeadIn(handle.get()));
    // Sounds are kept for the whole run: no room beyond their samples.
    pcm.samples.shrink_to_fit();
    return pcm;
}

} // namespace audio
