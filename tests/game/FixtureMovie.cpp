/*
 * Builds a four-frame, 960 by 640 movie in memory for the game tests. It holds a splash frame, a
 * loading frame with the advertisement panel and its close bar, the main menu, and the game screen
 * with animal tiles, a message panel and score fields. Helpers build each kind of tag from pixel
 * positions, turned into twips by tw. fixtureMovie appends them in order through add, defining
 * each character before anything places it. SymbolClass entries bind character ids to the game's
 * classes.
 */
#include "FixtureMovie.h"

#include <cmath>

namespace game::test {

namespace {

using namespace swf;

// Pixels to twips, rounded to the nearest whole twip.
int32_t tw(double px)
{
    return int32_t(std::lround(px * kTwipsPerPixel));
}

// A rectangle shape, filled with one solid fill style, or outlined with one line style when filled
// is false.
DefineShape box(uint16_t id, double x0, double y0, double x1, double y1, bool filled = true)
{
    DefineShape shape;
    shape.id = id;
    // Rect fields run xMin, xMax, yMin, yMax.
    shape.bounds = { tw(x0), tw(x1), tw(y0), tw(y1) };
    StyleChange start;
    start.moveTo = std::pair { tw(x0), tw(y0) };
    if (filled) {
        shape.styles.fills.push_back({ FillType::Solid, { 200, 120, 80, 255 } });
        // Index 1 picks the single style just pushed; fill0 stays 0 for no fill.
        start.fill1 = 1;
    } else {
        shape.styles.lines.push_back({ 40, { 202, 147, 91, 255 } });
        start.line = 1;
    }
    // Each edge is a difference of rounded corners rather than a rounded width, so the four deltas
    // cancel and the outline closes exactly.
    shape.records = { start, StraightEdge { tw(x1) - tw(x0), 0 }, StraightEdge { 0, tw(y1) - tw(y0) },
        StraightEdge { tw(x0) - tw(x1), 0 }, StraightEdge { 0, tw(y0) - tw(y1) } };
    return shape;
}

// A read-only, unselectable text field with a fixed box of -2..300 by -2..60 pixels; the score
// fields pass isStatic as false.
DefineEditText text(uint16_t id, std::string initial, bool isStatic = true)
{
    DefineEditText field;
    field.id = id;
    field.bounds = { tw(-2), tw(300), tw(-2), tw(60) };
    field.readOnly = field.noSelect = true;
    field.wasStatic = isStatic;
    field.initialText = std::move(initial);
    return field;
}

// Places a character at a depth, moved by (x, y) pixels, with an optional instance name and ratio.
PlaceObject2 place(uint16_t depth, uint16_t character, double x = 0, double y = 0,
    std::optional<std::string> name = {}, std::optional<uint16_t> ratio = {})
{
    PlaceObject2 p;
    p.depth = depth;
    p.characterId = character;
    Matrix m;
    m.translateX = tw(x);
    m.translateY = tw(y);
    p.matrix = m;
    p.name = std::move(name);
    p.ratio = ratio;
    return p;
}

// Replaces the character at an existing depth, with move set and no matrix of its own.
PlaceObject2 replace(uint16_t depth, uint16_t character)
{
    PlaceObject2 p;
    p.depth = depth;
    p.move = true;
    p.characterId = character;
    return p;
}

// A sprite's tags, added one by one: a braced list of tag variants makes
// GCC warn about uninitialised members when optimising.
template <class... Tags> DefineSprite sprite(uint16_t id, uint16_t frames, Tags... tags)
{
    // Every sprite starts with a SoundStreamHead, hence the one extra reserved slot.
    DefineSprite result { id, frames, {} };
    result.tags.reserve(sizeof...(Tags) + 1);
    result.tags.emplace_back(SoundStreamHead {});
    (result.tags.emplace_back(std::move(tags)), ...);
    return result;
}

// A tile: one look at depth 1 at a time, each held for a number of frames.
DefineSprite tile(uint16_t id, std::vector<std::pair<uint16_t, int>> looks)
{
    // Starts at zero frames; each look adds its own count, e.g. tile 40 gets 6 + 4 + 3 + 5 = 18.
    DefineSprite tile = sprite(id, 0);
    for (size_t i = 0; i < looks.size(); ++i) {
        // The first look is placed and later ones replace it at depth 1.
        if (i == 0)
            tile.tags.emplace_back(place(1, looks[i].first));
        else
            tile.tags.emplace_back(replace(1, looks[i].first));
        for (int f = 0; f < looks[i].second; ++f)
            tile.tags.emplace_back(ShowFrame {});
        tile.frameCount += looks[i].second;
    }
    return tile;
}

// A button: the idle box and light label, then the highlighted box and dark label.
DefineSprite button(uint16_t id, uint16_t lightLabel, uint16_t darkLabel)
{
    // Frame 1 shows idle box 18 and the light label. Frame 2 removes depth 1 and adds highlight
    // box 21 with the dark label, one pixel lower and further right.
    return sprite(id, 2, place(1, 18), place(4, lightLabel, 81.1, 21.2), ShowFrame {}, RemoveObject2 { 1 },
        place(2, 21), place(3, darkLabel, 82.1, 22.2, {}, 1), ShowFrame {});
}

DefineSprite messagePanel()
{
    // Frame 1 shows box 55 with text 56. Each labelled frame after it replaces depth 2 with text
    // 58 + k, so "True!" shows 58 and "New max score" shows 61. Only the first labelled frame also
    // swaps box 57 in, making 5 frames in all.
    DefineSprite panel = sprite(62, 5, place(1, 55), place(2, 56, 2, 8), ShowFrame {});
    const char* labels[] = { "True!", "Loss", "New level!", "New max score" };
    for (uint16_t k = 0; k < 4; ++k) {
        panel.tags.emplace_back(FrameLabel { labels[k] });
        if (k == 0)
            panel.tags.emplace_back(replace(1, 57));
        panel.tags.emplace_back(RemoveObject2 { 2 });
        panel.tags.emplace_back(place(2, uint16_t(58 + k), 2, 8, {}, uint16_t(k + 1)));
        panel.tags.emplace_back(ShowFrame {});
    }
    return panel;
}

DefineSound voice(uint16_t id)
{
    DefineSound sound;
    sound.id = id;
    // Each voice id gets the same sample count and two zero bytes of data.
    sound.sampleCount = 1152;
    sound.data = { 0, 0 };
    return sound;
}

} // namespace

Movie fixtureMovie()
{
    Movie movie;
    // The frame size in twips, with one frame per ShowFrame below.
    movie.header.frameSize = { 0, tw(960), 0, tw(640) };
    movie.header.frameCount = 4;
    auto add = [&](Tag tag) { movie.tags.push_back(std::move(tag)); };

    // Frame 1: splash.
    add(FileAttributes { 0x18 });
    add(SetBackgroundColor { { 255, 255, 255, 255 } });
    add(DefineSceneAndFrameLabelData { { { 0, "Scene 1" } }, {} });
    add(SoundStreamHead {});
    // Sounds 1 to 4, which the SymbolClass below binds to the animal sound classes.
    for (uint16_t id : { 1, 2, 3, 4 })
        add(voice(id));
    add(text(6, "shop"));
    add(text(7, "gadgets"));
    add(box(8, 0, 0, 10, 10));
    add(sprite(9, 1, place(1, 8), ShowFrame {}));
    add(place(1, 6, 259.9, 67.8));
    add(place(2, 7, 270.55, 185.6));
    // The 10-pixel box sprite, scaled in 16.16 fixed point by about 96 and 64 (960.02 by 639.99
    // pixels), covers the whole stage.
    PlaceObject2 tapArea = place(3, 9, 0, 0, "vormo");
    tapArea.matrix->scale = std::pair { int32_t(96.0022 * 65536), int32_t(63.99928 * 65536) };
    add(tapArea);
    // Id 0 binds the main timeline itself.
    add(SymbolClass { { { 4, "z_cat" }, { 3, "z_dog" }, { 2, "z_korova" }, { 1, "z_lion" },
        { 0, "Quindorra_fla.MainTimeline" } } });
    add(ShowFrame {});

    // Frame 2: loading, and the advertisement panel with its close bar.
    add(box(10, 0.1, 0, 960.1, 640));
    add(box(11, 25.75, 45.2, 928.2, 351.75));
    add(box(12, 0, 0, 183.95, 40));
    add(sprite(13, 1, place(1, 12), ShowFrame {}));
    // The close bar: box 12 inside sprite 13, named closeBT inside sprite 14, which is placed at
    // depth 24 as ads and bound to Symbol4_2.
    add(sprite(14, 1, place(1, 13, 775.2, 455, "closeBT"), ShowFrame {}));
    // Removes the splash's three placements before the loading frame places its own.
    for (uint16_t depth : { 1, 2, 3 })
        add(RemoveObject2 { depth });
    add(place(1, 10));
    add(place(2, 11));
    add(place(24, 14, 0, 0, "ads", 1));
    add(SymbolClass { { { 14, "Quindorra_fla.Symbol4_2" } } });
    add(ShowFrame {});

    // Frame 3: main menu.
    add(box(15, 441.95, 598.4, 952, 619.65));
    add(text(17, "123456", false));
    add(box(18, 0, 0.05, 341.9, 96));
    add(text(20, "Новая игра"));
    add(box(21, 0, 0.05, 341.9, 96));
    add(text(22, "Новая игра"));
    add(button(23, 20, 22));
    add(text(24, "Продолжить"));
    add(text(25, "Продолжить"));
    add(button(26, 24, 25));
    add(text(27, "Quindorra"));
    add(text(28, "Рекорд:"));
    add(text(29, "Quindorra"));
    // Depth 2 switches to the credits line box, while depth 1 keeps its full-stage box.
    add(replace(2, 15));
    add(place(3, 17, 494.05, 510.5, "max_score", 2));
    add(place(4, 23, 40, 236, "newGame", 2));
    add(place(9, 26, 580.1, 236, "Continue", 2));
    add(place(14, 27, 142.95, 48.55, {}, 2));
    add(place(15, 28, 323.95, 510.75, {}, 2));
    add(place(16, 29, 140.95, 46.5, {}, 2));
    add(SymbolClass { { { 26, "Quindorra_fla.Symbol3_5" }, { 23, "Quindorra_fla.Symbol2_4" } } });
    add(ShowFrame {});

    // Frame 4: game screen.
    add(text(30, "234234", false));
    add(text(31, "Меню"));
    add(text(32, "Меню"));
    add(button(33, 31, 32));
    for (uint16_t id : { 35, 37, 39, 42, 44, 46, 49, 52, 66, 68, 70 })
        add(box(id, 0, 0, 200, 200));
    // The cat tile, 18 frames in all.
    add(tile(40, { { 35, 6 }, { 37, 4 }, { 39, 3 }, { 35, 5 } }));
    add(tile(47, { { 42, 1 }, { 44, 2 }, { 46, 3 }, { 44, 3 }, { 46, 4 }, { 42, 5 } }));
    // One frame of shape 49, then shape 52 at depth 3 for 38 more frames, 39 in all; tile() alone
    // only uses depth 1.
    DefineSprite cow = tile(53, { { 49, 1 } });
    // The cow's open mouth is a second shape at another depth, to the end.
    cow.tags.emplace_back(RemoveObject2 { 1 });
    cow.tags.emplace_back(place(3, 52, 0, 0, {}, 1));
    for (int f = 0; f < 38; ++f)
        cow.tags.emplace_back(ShowFrame {});
    cow.frameCount = 39;
    add(cow);
    add(text(54, "234234", false));
    add(box(55, 0, 0.15, 393.9, 156.1, false));
    add(text(56, "Запомни зверюшек"));
    add(box(57, 0, 0.15, 393.9, 53.95, false));
    add(text(58, "Верно!"));
    add(text(59, "Не верно =("));
    add(text(60, "Новый уровень!"));
    add(text(61, "Новый рекорд!"));
    add(messagePanel());
    add(text(63, "оЧки:"));
    add(text(64, "Рекорд:"));
    // The lion tile: 1 + 12 + 5 + 3 + 3 + 6 + 2 + 2 + 2 + 2 = 38 frames.
    add(tile(71,
        { { 66, 1 }, { 70, 12 }, { 68, 5 }, { 70, 3 }, { 68, 3 }, { 70, 6 }, { 68, 2 }, { 70, 2 }, { 68, 2 },
            { 70, 2 } }));
    // Removes the menu's placements, leaving depth 1 and the ads panel at depth 24 on the game
    // screen.
    for (uint16_t depth : { 2, 3, 4, 9, 14, 15, 16 })
        add(RemoveObject2 { depth });
    add(place(2, 30, 189.9, 2.7, "n_score", 3));
    PlaceObject2 menu = place(3, 33, 83.35, 114.25, "menu", 3);
    // 52428 / 65536 is about 0.8 in 16.16 fixed point, shrinking the menu button.
    menu.matrix->scale = std::pair { 52428, 52428 };
    add(menu);
    add(place(8, 40, 460.1, 114.3, "cat", 3));
    add(place(10, 47, 460.1, 344.2, "dog", 3));
    add(place(12, 53, 715.05, 344.2, "korova", 3));
    add(place(16, 54, 711.7, 2.7, "max_score", 3));
    add(place(17, 62, 22, 246.7, "log", 3));
    add(place(20, 63, 9.95, 10.7, {}, 3));
    add(place(21, 64, 436.95, 10.7, {}, 3));
    add(place(22, 71, 716, 114.3, "lion", 3));
    // Binds the game screen's sprites, tiles and panel, to their classes.
    add(SymbolClass { { { 71, "Quindorra_fla.Symbol6_11" }, { 62, "Quindorra_fla.Symbol9_10" },
        { 53, "Quindorra_fla.Symbol8_9" }, { 47, "Quindorra_fla.Symbol7_8" }, { 40, "Quindorra_fla.Cft_7" },
        { 33, "Quindorra_fla.Symbol4_6" } } });
    add(ShowFrame {});
    return movie;
}

} // namespace game::test
