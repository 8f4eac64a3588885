#pragma once

// Small movies built in code for the runtime's tests.

#include "runtime/MovieClip.h"
#include "runtime/Player.h"
#include "swf/Movie.h"

#include <string>
#include <vector>

namespace harness {

inline swf::Movie emptyMovie(uint16_t frames)
{
    swf::Movie movie;
    movie.header.frameSize = { 0, 960 * 20, 0, 640 * 20 };
    movie.header.frameCount = frames;
    return movie;
}

// A filled rectangle in pixels.
inline swf::DefineShape rectangle(uint16_t id, int x0, int y0, int x1, int y1)
{
    swf::DefineShape shape;
    shape.id = id;
    shape.bounds = { x0 * 20, x1 * 20, y0 * 20, y1 * 20 };
    shape.styles.fills.push_back({ swf::FillType::Solid, { 200, 100, 50, 255 } });
    shape.records = {
        swf::StyleChange { std::pair(x0 * 20, y0 * 20), 0u, 1u, std::nullopt, std::nullopt },
        swf::StraightEdge { (x1 - x0) * 20, 0 },
        swf::StraightEdge { 0, (y1 - y0) * 20 },
        swf::StraightEdge { (x0 - x1) * 20, 0 },
        swf::StraightEdge { 0, (y0 - y1) * 20 },
    };
    return shape;
}

inline swf::DefineEditText textField(uint16_t id, std::string text)
{
    swf::DefineEditText field;
    field.id = id;
    field.bounds = { 0, 2000, 0, 600 };
    field.initialText = std::move(text);
    return field;
}

inline swf::PlaceObject2 place(uint16_t depth, uint16_t character, double x = 0, double y = 0,
    std::optional<uint16_t> ratio = std::nullopt, std::optional<std::string> name = std::nullopt)
{
    swf::PlaceObject2 p;
    p.depth = depth;
    p.characterId = character;
    p.matrix = swf::Matrix { std::nullopt, std::nullopt, int32_t(x * 20), int32_t(y * 20) };
    p.ratio = ratio;
    p.name = std::move(name);
    return p;
}

// A sprite of `frames` frames showing shape A on its first frame and shape B from the second on, at depth 1.
inline swf::DefineSprite animation(uint16_t id, uint16_t frames, uint16_t shapeA, uint16_t shapeB)
{
    swf::DefineSprite sprite { id, frames, {} };
    sprite.tags.emplace_back(swf::PlaceObject2 { .depth = 1, .characterId = shapeA });
    for (uint16_t k = 0; k < frames; ++k) {
        if (k == 1)
            sprite.tags.emplace_back(swf::PlaceObject2 { .depth = 1, .move = true, .characterId = shapeB });
        sprite.tags.emplace_back(swf::ShowFrame {});
    }
    return sprite;
}

// A clip class that records when its frame scripts run and can be told
// which frames stop it.
class RecordingClip : public rt::MovieClip {
public:
    std::string className() const override { return "test.RecordingClip"; }
    explicit RecordingClip(std::vector<int> stopFrames = { 0 })
    {
        for (int i = 0; i < 64; ++i) {
            bool stops = std::find(stopFrames.begin(), stopFrames.end(), i) != stopFrames.end();
            addFrameScript({ { i, [this, i, stops] {
                                  entered.push_back(i + 1);
                                  if (stops)
                                      stop();
                              } } });
        }
    }
    std::vector<int> entered; // frame numbers, counted from 1
};

} // namespace harness
