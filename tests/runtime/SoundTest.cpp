// The audio sink hears that voices may come while sound objects exist.

#include "tests/support/TestMovie.h"

#include "runtime/Sound.h"

#include <gtest/gtest.h>

namespace {

TEST(Sound, TheSinkExpectsVoicesFromTheFirstSoundObjectToTheLast)
{
    swf::Movie movie = harness::emptyMovie(1);
    swf::DefineSound voice;
    voice.id = 5;
    movie.tags
        = { voice, swf::SymbolClass { { { 0, "test.Root" }, { 5, "test.Voice" } } }, swf::ShowFrame {} };
    rt::ClassRegistry registry;
    registry.addClip("test.Root", [] { return rt::make<rt::MovieClip>(); });
    registry.addSound("test.Voice");
    rt::host::RecordingAudioSink sink;
    rt::Host host;
    host.dataDirectory = "/nonexistent";
    host.audio = &sink;
    rt::Player player(movie, registry, host);
    player.start();
    auto active = player.activate(); // the sounds are made as the game's code makes them

    auto first = rt::make<rt::Sound>("test.Voice");
    auto second = rt::make<rt::Sound>("test.Voice");
    auto unbound = rt::make<rt::Sound>("test.Nothing"); // no movie sound: it can never sound
    EXPECT_EQ(sink.expectations, std::vector<bool> { true });
    first->play();
    first.reset();
    EXPECT_EQ(sink.expectations, std::vector<bool> { true });
    second.reset();
    EXPECT_EQ(sink.expectations, (std::vector<bool> { true, false }));
    auto again = rt::make<rt::Sound>("test.Voice");
    EXPECT_EQ(sink.expectations, (std::vector<bool> { true, false, true }));
    EXPECT_EQ(sink.plays, std::vector<uint16_t> { 5 });
}

} // namespace
