/*
 * Builds in code the movies that the round-trip tests write and read back. sampleMovie puts nearly
 * every tag kind into one two-frame movie, and wideFontMovie makes a single font big enough to
 * need wide offsets. Each helper in the anonymous namespace returns one tag, and their ids refer
 * to each other: bitmapShape fills with bitmap 2, fullText uses font 6, the sprite places shapes
 * 3, 4 and 5, and the main timeline places sprite 10 and text 8.
 */
#include "SampleMovie.h"

namespace swf::test {

namespace {

// So 20 * kOne is a twentyfold scale and kOne / 2 is 0.5.
constexpr int32_t kOne = 65536; // 1.0 in 16.16

DefineShape solidShape()
{
    // Bounds run xMin, xMax, yMin, yMax, as the header's frame size does.
    DefineShape shape { .id = 3, .version = 1, .bounds = { -200, 200, -100, 200 } };
    shape.styles.fills = { FillStyle { .color = { 0xBA, 0x77, 0x4F, 255 } } };
    shape.styles.lines = { LineStyle { 40, { 0x8C, 0x7E, 0x4F, 255 } } };
    // The three straight edges add up to zero, (400, 0) + (0, 300) + (-400, -300), so the outline
    // closes where it began; the second StyleChange sets fill0 and line to 0, which clears them.
    shape.records = {
        StyleChange { .moveTo = std::pair { -200, -100 }, .fill1 = 1, .line = 1 },
        StraightEdge { 400, 0 }, // horizontal
        StraightEdge { 0, 300 }, // vertical
        StraightEdge { -400, -300 }, // general
        CurvedEdge { 10, -20, 30, -40 }, StyleChange { .fill0 = 0, .line = 0 },
        CurvedEdge { -65536, 65535, 1, -1 }, // the widest deltas an edge can hold
    };
    return shape;
}

DefineShape bitmapShape()
{
    DefineShape shape { .id = 4, .version = 2, .bounds = { 0, 4000, 0, 4000 } };
    FillStyle clipped { .type = FillType::NonSmoothedClippedBitmap, .bitmapId = 2 };
    // Bitmap fills take their own matrix; this one scales bitmap 2 by 20 on both axes.
    clipped.matrix.scale = std::pair { 20 * kOne, 20 * kOne };
    FillStyle repeating { .type = FillType::RepeatingBitmap, .bitmapId = 2 };
    // Both pairs are set, with negative components and a negative translation, so the signed bit
    // fields are written with more than one width.
    repeating.matrix = { std::pair { -kOne / 2, 3 * kOne }, std::pair { 46341, -46341 }, -1234, 567 };
    shape.styles.fills = { clipped, repeating };
    // A second style list, which a StyleChange later swaps in mid-shape; the fill indices after it
    // refer to this list.
    Styles later;
    later.fills = { FillStyle { .type = FillType::ClippedBitmap, .bitmapId = 2 },
        FillStyle { .type = FillType::NonSmoothedRepeatingBitmap, .bitmapId = 2 } };
    // A 4000-square outline drawn with fill 2, then fill 1 together with the new styles, then a
    // move and one edge whose fill0 of 2 picks the second entry of the new list.
    shape.records = {
        StyleChange { .moveTo = std::pair { 0, 0 }, .fill1 = 2 },
        StraightEdge { 4000, 0 },
        StraightEdge { 0, 4000 },
        StraightEdge { -4000, 0 },
        StraightEdge { 0, -4000 },
        StyleChange { .fill1 = 1, .newStyles = later },
        StyleChange { .moveTo = std::pair { 0, 0 }, .fill0 = 2 },
        StraightEdge { 100, 100 },
    };
    return shape;
}

// More than 254 fills: an extended count and nine-bit style indices.
DefineShape manyFillsShape()
{
    DefineShape shape { .id = 5, .version = 3, .bounds = { -20, 20, -20, 20 } };
    // uint8_t(i * 3) wraps once i passes 85: i = 100 gives 300 - 256 = 44.
    for (int i = 0; i < 300; ++i)
        shape.styles.fills.push_back(FillStyle { .color = { uint8_t(i), uint8_t(i * 3), 7, 128 } });
    shape.styles.lines = { LineStyle { 20, { 1, 2, 3, 4 } } };
    // A fill index of 300 is past 255, so it cannot fit in eight bits.
    shape.records = { StyleChange { .moveTo = std::pair { -20, -20 }, .fill0 = 300, .line = 1 },
        StraightEdge { 40, 40 } };
    return shape;
}

// A closed outline whose deltas add to zero on both axes when size is even: for 1024, x runs 1024
// + 0 - 512 - 512 and y runs 0 + 512 + 512 - 1024.
std::vector<ShapeRecord> glyph(int32_t size)
{
    return { StyleChange { .moveTo = std::pair { 0, -size }, .fill1 = 1 }, StraightEdge { size, 0 },
        CurvedEdge { 0, size / 2, -size / 2, size / 2 }, StraightEdge { -size / 2, -size } };
}

DefineFont3 font()
{
    // Layout arrays line up with the glyphs by index, three entries each, so the code, the advance
    // and the bounds of a glyph all sit at the same position.
    DefineFont3 font { .id = 6, .smallText = true, .bold = true, .languageCode = 1, .name = "Sample" };
    font.glyphs = { {}, glyph(1024), glyph(512) }; // a space has no outline
    font.codes = { 0x20, 0x41, 0x416 };
    font.layout = FontLayout { .ascent = 18534, .descent = 4342, .leading = -6144 };
    font.layout->advances = { 512, 1100, -3 };
    font.layout->bounds = { {}, { 0, 1024, -1024, 0 }, { -10, 512, -512, 10 } };
    // Both kerning pairs name codes from the table, one with a negative adjustment and one with a
    // positive one.
    font.layout->kerning = { { 0x41, 0x416, -40 }, { 0x416, 0x41, 12 } };
    return font;
}

DefineEditText fullText()
{
    DefineEditText text { .id = 8, .bounds = { -1023, 5000, 40, 900 } };
    // The chained assignments set every flag, so each flag bit is written as set.
    text.wordWrap = text.multiline = text.password = text.readOnly = true;
    text.autoSize = text.noSelect = text.border = text.wasStatic = text.html = text.useOutlines = true;
    text.fontId = 6;
    text.fontHeight = 1000;
    text.color = RGBA { 0x4D, 0x4D, 0x4D, 255 };
    text.maxLength = 6;
    text.layout = DefineEditText::Layout { TextAlign::Center, 1, 2, 3, 40 };
    text.variableName = "score";
    text.initialText = "<p align=\"center\">A\xD0\x96</p>";
    return text;
}

// A 3 by 2 image takes exactly six ARGB values, with alphas from 0x00 up to 0xFF.
DefineBitsLossless bitmap()
{
    return { .id = 2,
        .width = 3,
        .height = 2,
        .argb = { 0x00000000, 0xFF102030, 0x80404040, 0xFFFFFFFF, 0x01010101, 0xFF000000 } };
}

DefineSprite sprite()
{
    // frameCount of 3 matches the three ShowFrame tags below.
    DefineSprite sprite { .id = 10, .frameCount = 3 };
    // The first placement carries an explicit default Matrix, the second sets move with no matrix,
    // and the third carries a ratio, so that each form is written once.
    sprite.tags = {
        SoundStreamHead { .version = 2 },
        PlaceObject2 { .depth = 1, .characterId = 3, .matrix = Matrix {} },
        ShowFrame {},
        PlaceObject2 { .depth = 1, .move = true, .characterId = 4 },
        FrameLabel { "blink" },
        ShowFrame {},
        RemoveObject2 { 1 },
        PlaceObject2 { .depth = 3, .characterId = 5, .ratio = 2 },
        ShowFrame {},
    };
    return sprite;
}

} // namespace

Movie sampleMovie()
{
    Movie movie;
    // 0x1800 is 24.0 frames a second in the 8.8 form; frameCount 2 matches the two ShowFrame tags
    // in the tag list.
    movie.header
        = { .version = 11, .frameSize = { 0, 19200, 0, 12800 }, .frameRate = 0x1800, .frameCount = 2 };
    // 52428 / 65536 is just under 0.8 on both axes.
    Matrix placed { std::pair { 52428, 52428 }, std::pair { -kOne / 4, kOne / 4 }, -1667, 2285 };
    // 24 bytes, all zero except index 4, passed to DoABC with flags 1 and an empty name.
    std::vector<uint8_t> abc(24, 0);
    abc[4] = 0xAB;
    // Among these are frame labels at 1 and 200, though the movie has only 2 frames, two
    // SoundStreamHead forms, a bare DefineEditText, and class names for ids 10, 1 and 0; the
    // second frame removes depth 2 and moves depth 1 by matrix alone.
    movie.tags = {
        FileAttributes { 0x18 },
        Metadata { "<rdf:RDF/>" },
        SetBackgroundColor { { 255, 255, 205, 255 } },
        DefineSceneAndFrameLabelData { { { 0, "Scene 1" } }, { { 1, "end" }, { 200, "far" } } },
        SoundStreamHead { .version = 2 },
        SoundStreamHead { .version = 1,
            .playbackFormat = 0x0F,
            .streamFormat = 0x2F,
            .sampleCount = 1152,
            .latencySeek = -3 },
        DefineSound { .id = 1, .sampleCount = 1152, .data = { 0, 0, 0xFF, 0xFB, 0x90, 0x64, 0x00 } },
        bitmap(),
        solidShape(),
        bitmapShape(),
        manyFillsShape(),
        font(),
        DefineFontAlignZones { 6, 1,
            { {}, { { 0x1234, 0 }, { 0x3C00, 0x7BFF }, true, false }, { { 1, 2 }, { 3, 4 }, false, true } } },
        DefineFontName { 6, "Sample", "(c) nobody" },
        fullText(),
        DefineEditText { .id = 9, .bounds = { 0, 100, 0, 100 } },
        CSMTextSettings { 8, 1, 2, 0.5f, -100.25f },
        sprite(),
        PlaceObject2 { .depth = 1, .characterId = 10, .matrix = placed, .name = "clip" },
        PlaceObject2 { .depth = 2, .characterId = 8, .ratio = 1, .clipDepth = 5 },
        DoABC { 1, "", abc },
        SymbolClass { { { 10, "Pkg.Clip" }, { 1, "z_cat" }, { 0, "Pkg.Main" } } },
        ShowFrame {},
        RemoveObject2 { 2 },
        PlaceObject2 { .depth = 1, .move = true, .matrix = Matrix { .translateX = -20 } },
        FrameLabel { "end" },
        ShowFrame {},
    };
    return movie;
}

Movie wideFontMovie()
{
    DefineFont3 font { .id = 1, .name = "Wide" };
    // 40 glyphs of 400 curved edges each: 16000 edges whose deltas, from (30000, 0, 0, -30000) at
    // i = 0 to (29601, -399, 2793, -30000) at i = 399, need wide bit fields.
    for (uint16_t code = 0; code < 40; ++code) {
        // The start point's x is the glyph's code, so no two outlines are the same.
        std::vector<ShapeRecord> outline { StyleChange { .moveTo = std::pair { code, 0 }, .fill1 = 1 } };
        for (int32_t i = 0; i < 400; ++i)
            outline.push_back(CurvedEdge { 30000 - i, -i, i * 7, -30000 });
        font.glyphs.push_back(std::move(outline));
        font.codes.push_back(code);
    }
    Movie movie;
    movie.tags = { font };
    return movie;
}

} // namespace swf::test
