#pragma once

// Where the runtime sends sound. Each play is an independent voice that
// mixes with any still sounding; the sink returns at once.

#include "swf/Movie.h"

#include <vector>

namespace rt::host {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(const swf::DefineSound& sound) = 0;
};

class NullAudioSink final : public AudioSink {
public:
    void play(const swf::DefineSound&) override { }
};

// Remembers every play, in order, by sound character id.
class RecordingAudioSink final : public AudioSink {
public:
    void play(const swf::DefineSound& sound) override { plays.push_back(sound.id); }
    std::vector<uint16_t> plays;
};

} // namespace rt::host
