/*
 * Reads the movie the tests check once and shares it, together with a library built over it. It
 * also gives two views of a timeline: the main timeline's tags split into frames, and the display
 * list a timeline holds after it has played up to a given frame.
 */
#include "MovieUnderTest.h"

#include "swf/Reader.h"

namespace moviec::testing {

const MovieUnderTest& movieUnderTest()
{
    // A function-local static, so the file is read and the library built on the first call only.
    // Every later call returns the same object.
    static const MovieUnderTest instance(swf::readMovieFile(QUINDORRA_BUNDLE "/quindorra.swf"));
    return instance;
}

std::vector<std::vector<const swf::Tag*>> mainFrames(const swf::Movie& movie)
{
    // Starts with one open frame, so tags before the first ShowFrame land in frame 0.
    std::vector<std::vector<const swf::Tag*>> frames(1);
    for (const swf::Tag& tag : movie.tags) {
        if (std::holds_alternative<swf::ShowFrame>(tag))
            frames.emplace_back();
        else
            frames.back().push_back(&tag);
    }
    // Each ShowFrame opens a new frame, so the final ShowFrame leaves an empty frame behind, and
    // that frame is dropped. For example, A, ShowFrame, B, ShowFrame gives {A},{B},{} and then
    // {A},{B}.
    frames.pop_back();
    return frames;
}

std::map<uint16_t, swf::PlaceObject2> displayAt(const swf::Timeline& timeline, size_t index)
{
    std::map<uint16_t, swf::PlaceObject2> display;
    // Replays frames 0 through index in order and stops at the timeline's end, so an index past
    // the end yields the last frame's display.
    for (size_t frame = 0; frame <= index && frame < timeline.size(); ++frame) {
        for (const swf::ControlTag* tag : timeline[frame].tags) {
            if (const auto* remove = std::get_if<swf::RemoveObject2>(tag)) {
                display.erase(remove->depth);
            } else if (const auto* place = std::get_if<swf::PlaceObject2>(tag)) {
                // A placement without move replaces whatever stood at that depth, all fields at
                // once.
                if (!place->move) {
                    display[place->depth] = *place;
                    continue;
                }
                // A move needs a character already at its depth, because at() throws otherwise.
                // Only the character and the matrix carry over from the moving tag.
                swf::PlaceObject2& standing = display.at(place->depth);
                if (place->characterId)
                    standing.characterId = place->characterId;
                if (place->matrix)
                    standing.matrix = place->matrix;
            }
        }
    }
    return display;
}

} // namespace moviec::testing
