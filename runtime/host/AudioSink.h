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
    // Whether plays may come: true when the first sound object is made,
    // false once the last is gone (voices already sounding play on). A sink
    // may keep its device closed while none can come.
    virtual void expectVoices(bool) { }
};

class NullAudioSink final : public AudioSink {
public:
    void play(const swf::DefineSound&) override { }
};

// Remembers every play, in order, by sound character id, and every change
// of expectation.
class RecordingAudioSink final : public AudioSink {
public:
    void play(const swf::DefineSound& sound) override { plays.push_back(sound.id); }
    void expectVoices(bool expected) override { expectations.push_back(expected); }
    std::vector<uint16_t> plays;
    std::vector<bool> expectations;
};

} // namespace rt::host
