// The movie binds its characters to the game's classes by name: a binding
// the game cannot honour stops the load with a message that names it,
// before anything of the movie is made.

#include "tests/support/TestMovie.h"

#include "runtime/Timelines.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassBinding, ABindingTheGameCannotHonourIsALoadErrorNamingIt)
{
    // One movie load per case; message is a piece of text the LoadError must contain.
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, std::string>> bindings;
        const char* message; // null: the movie loads
    };
    // In every case character 0 is the main timeline, 1 a rectangle shape, 2 a sprite and 3 a
    // sound.
    const Case cases[] = {
        { "every binding honoured", { { 0, "test.Root" }, { 2, "test.Tile" }, { 3, "test.Voice" } },
            nullptr },
        { "a sprite bound to no class of the game", { { 0, "test.Root" }, { 2, "test.Missing" } },
            "binds character 2 to the class test.Missing, which the game does not define as a timeline "
            "class" },
        { "the main timeline bound to no class of the game", { { 0, "test.Missing" } },
            "binds character 0 to the class test.Missing" },
        { "a sprite bound to a sound class", { { 0, "test.Root" }, { 2, "test.Voice" } },
            "binds character 2 to the class test.Voice, which the game does not define as a timeline class" },
        { "a sound bound to a timeline class", { { 0, "test.Root" }, { 3, "test.Tile" } },
            "binds sound 3 to the class test.Tile, which the game does not define as a sound class" },
        { "a shape bound to a class", { { 0, "test.Root" }, { 1, "test.Tile" } },
            "binds the class test.Tile to character 1, which is neither a sprite nor a sound" },
        { "no document class", { { 2, "test.Tile" } }, "names no document class" },
    };
    // Two timeline classes and one sound class, so test.Tile and test.Root can back sprites and
    // test.Voice only a sound.
    rt::ClassRegistry registry;
    registry.addClip("test.Root", [] { return rt::make<rt::MovieClip>(); });
    registry.addClip("test.Tile", [] { return rt::make<rt::MovieClip>(); });
    registry.addSound("test.Voice");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh movie for each case, so no binding carries over from the one before.
        swf::Movie movie = harness::emptyMovie(1);
        swf::DefineSound voice;
        voice.id = 3;
        movie.tags
            = { harness::rectangle(1, 0, 0, 10, 10), swf::DefineSprite { 2, 1, { swf::ShowFrame {} } },
                  voice, swf::SymbolClass { c.bindings }, swf::ShowFrame {} };
        rt::Host host;
        host.dataDirectory = "/nonexistent";
        if (!c.message) {
            // Building the Player is the load; success means no exception.
            EXPECT_NO_THROW(rt::Player(movie, registry, host));
            continue;
        }
        try {
            rt::Player player(movie, registry, host);
            ADD_FAILURE() << "loaded";
        } catch (const rt::LoadError& e) {
            // A substring match, so the message may carry more text around the part each case
            // names.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
