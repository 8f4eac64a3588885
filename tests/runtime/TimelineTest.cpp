/*
 * Tests how the player runs timelines: when frame scripts run, what goto does, how a clip loops
 * and rests, and how the display list is rebuilt on a jump. Root logs its frame scripts with the
 * player's time and stops on its third frame. Its members table lets the placements named "field"
 * and "clip" fill its Ref fields. Fixture builds a BarePlayer with Root as the document class and
 * RecordingClip for symbol 5. The `screens` function makes the three-frame movie that every test
 * uses.
 */
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include "runtime/Members.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"

#include <gtest/gtest.h>

namespace {

using namespace harness;

// A document class with one named member, filled by the timeline.
class Root : public rt::MovieClip {
public:
    // Must match the class name bound to symbol 0 in `screens`.
    std::string className() const override { return "test.Root"; }
    Root()
    {
        // Script keys are zero-based: key 0 logs frame 1. The stop in the third script keeps the
        // root on frame 3.
        addFrameScript({ { 0, [this] { log.emplace_back(1, rt::Player::active()->now()); } },
            { 1, [this] { log.emplace_back(2, rt::Player::active()->now()); } },
            { 2, [this] {
                 log.emplace_back(3, rt::Player::active()->now());
                 stop();
             } } });
    }
    // Maps the names "field" and "clip" to these members, so the tests can read the placed objects
    // through `root.field` and `root.clip`.
    static const rt::Members<Root>& members()
    {
        static const rt::Members<Root> table { rt::Members<Root>::field("field", &Root::field),
            rt::Members<Root>::field("clip", &Root::clip) };
        return table;
    }
    RT_MEMBERS_BY_NAME(Root, rt::MovieClip)

    rt::Ref<rt::TextField> field;
    rt::Ref<rt::MovieClip> clip;
    // Each entry is a frame number and the player time at which its script ran.
    std::vector<std::pair<int, rt::Ticks>> log;
};

struct Fixture : BarePlayer {
    // `clipStops` is handed to every RecordingClip made. With { 0 }, the tests see the clip come
    // to rest on frame 1.
    Fixture(swf::Movie m, std::vector<int> clipStops = { 0 })
        : BarePlayer(std::move(m),
            { { "test.Root", [] { return rt::make<Root>(); } },
                { "test.Clip", [clipStops] { return rt::make<RecordingClip>(clipStops); } } })
    {
    }
    // This cast holds because the registry above always makes the root as a Root.
    Root& root() { return static_cast<Root&>(*player->root()); }
    RecordingClip& clip() { return static_cast<RecordingClip&>(*root().clip); }
};

// Main timeline: frame 1 a background and a named text; frame 2 a new text
// at the same depth and a clip; frame 3 keeps both. The clip has `frames` frames.
swf::Movie screens(uint16_t clipFrames)
{
    swf::Movie movie = emptyMovie(3);
    movie.tags = {
        rectangle(1, 0, 0, 960, 640),
        textField(2, "first"),
        rectangle(3, 0, 0, 200, 200),
        rectangle(4, 0, 0, 100, 100),
        animation(5, clipFrames, 3, 4),
        place(1, 1),
        place(2, 2, 10, 10, std::nullopt, "field"),
        swf::SymbolClass { { { 0, "test.Root" }, { 5, "test.Clip" } } },
        swf::ShowFrame {},
        swf::RemoveObject2 { 2 },
        place(2, 2, 10, 10, 1, "field"),
        place(3, 5, 400, 100, 1, "clip"),
        swf::ShowFrame {},
        swf::ShowFrame {},
    };
    return movie;
}

// The three scripts run at time 0 and one frame apart after that. The third script's stop leaves
// the root on frame 3.
TEST(Timeline, MainFramesFollowOneFrameApartFromStart)
{
    Fixture f(screens(18));
    f.player->advanceBy(1000);
    ASSERT_EQ(f.root().log.size(), 3u);
    EXPECT_EQ(f.root().log[0], std::pair(1, rt::Ticks(0)));
    EXPECT_EQ(f.root().log[1], std::pair(2, rt::Ticks(1000)));
    EXPECT_EQ(f.root().log[2], std::pair(3, rt::Ticks(2000)));
    EXPECT_EQ(f.root().currentFrame(), 3);
}

TEST(Timeline, GotoRunsTheTargetScriptInsideTheCallAndNothingForTheCurrentFrame)
{
    Fixture f(screens(18), { 0 });
    f.player->advanceBy(100); // frame 3, at rest
    RecordingClip& clip = f.clip();
    clip.entered.clear();
    // A goto to another frame runs that frame's script before the call returns.
    clip.gotoAndStop(5);
    EXPECT_EQ(clip.entered, std::vector<int> { 5 });
    // A goto to the current frame runs no script, but gotoAndPlay still sets the clip playing.
    clip.gotoAndStop(5);
    clip.gotoAndPlay(5);
    EXPECT_EQ(clip.entered, std::vector<int> { 5 });
    EXPECT_TRUE(clip.isPlaying());
    // An unknown label throws and leaves the clip on its frame.
    EXPECT_THROW(clip.gotoAndStop("no such label"), rt::ScriptError);
    EXPECT_EQ(clip.currentFrame(), 5);
}

TEST(Timeline, GotoAndPlayFrameOneStartsAClipAtRestAndStopsAnAnimatingOne)
{
    Fixture f(screens(18), { 0 });
    f.player->advanceBy(100);
    RecordingClip& clip = f.clip();
    ASSERT_EQ(clip.entered, std::vector<int> { 1 });
    ASSERT_FALSE(clip.isPlaying());

    clip.gotoAndPlay(1); // at rest on frame 1: no script, just playing
    EXPECT_EQ(clip.entered, std::vector<int> { 1 });
    EXPECT_TRUE(clip.isPlaying());

    // Four frame intervals at 24 frames per second, taking the clip from frame 1 to frame 5.
    f.player->advanceBy(1000.0 * 4 / 24); // on frame 5
    EXPECT_EQ(clip.currentFrame(), 5);
    clip.gotoAndPlay(1); // frame 1's stop wins
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_FALSE(clip.isPlaying());
    // Frame 1's script ran again: the jump entered the frame, and its stop is what halted the
    // clip.
    EXPECT_EQ(clip.entered.back(), 1);
}

TEST(Timeline, AClipOfNFramesReachesItsLastFrameAfterNMinusOneTicksAndRestsAfterN)
{
    // For 18 frames: 17 frame advances reach frame 18, and the 18th wraps to frame 1, where its
    // stop rests the clip. Every frame is entered exactly once.
    for (uint16_t frames : { 18, 38, 39 }) {
        SCOPED_TRACE(frames);
        Fixture f(screens(frames), { 0 });
        f.player->advanceBy(100);
        RecordingClip& clip = f.clip();
        clip.entered.clear();
        clip.gotoAndPlay(1);
        rt::Ticks start = f.player->now();
        // Advancing to an exact frame time avoids landing just short of a frame through rounding.
        f.player->advanceTo(f.player->frameTime(f.player->framesRun() + frames - 1));
        EXPECT_EQ(clip.currentFrame(), frames);
        EXPECT_EQ(clip.entered.back(), frames);
        EXPECT_TRUE(clip.isPlaying());
        f.player->advanceTo(f.player->frameTime(f.player->framesRun() + 1));
        EXPECT_EQ(clip.currentFrame(), 1);
        EXPECT_FALSE(clip.isPlaying());
        EXPECT_EQ(clip.entered.size(), size_t(frames));
        EXPECT_GT(f.player->now(), start);
    }
}

TEST(Timeline, AJumpBackRebuildsOnlyTheTargetFramesOwnObjects)
{
    Fixture f(screens(18));
    f.player->advanceBy(100);
    auto active = f.player->activate();
    Root& root = f.root();
    // These objects are captured before the jump so their identity can be compared afterwards.
    auto* background = root.childAtDepth(1);
    auto* secondText = root.childAtDepth(2);
    rt::Ref<rt::MovieClip> clip = root.clip;
    EXPECT_EQ(root.field.get(), secondText);

    // Going back to frame 1 keeps the background object and replaces the text at depth 2 with
    // frame 1's own text. It removes the clip, and `field` is rebound to the new text.
    root.gotoAndStop(1);
    EXPECT_EQ(root.childAtDepth(1), background) << "the background stands through frame 1";
    EXPECT_NE(root.childAtDepth(2), secondText) << "frame 1 places its own text";
    EXPECT_EQ(root.childAtDepth(3), nullptr);
    EXPECT_EQ(root.field.get(), root.childAtDepth(2));
    EXPECT_EQ(root.field->text(), "first");
    EXPECT_EQ(clip->root(), nullptr) << "off the display list";

    // Going forward again places a new clip, which starts on its frame 1, while the background
    // object survives.
    root.gotoAndStop(3);
    EXPECT_EQ(root.childAtDepth(1), background);
    EXPECT_NE(root.clip, clip) << "frame 2's clip is placed anew";
    EXPECT_EQ(root.clip->currentFrame(), 1);
    EXPECT_EQ(root.clip->root(), &root);
}

TEST(Timeline, AScriptMovedObjectKeepsItsPlaceWhileItsPlacementStands)
{
    Fixture f(screens(18));
    f.player->advanceBy(100);
    auto active = f.player->activate();
    // The background's placement stays the same through frame 2, so the y value set by script is
    // not reset.
    f.root().childAtDepth(1)->setY(1000);
    f.root().gotoAndStop(2);
    EXPECT_EQ(f.root().childAtDepth(1)->y(), 1000);
}

} // namespace
