#include "tools/moviec/FontFace.h"

#include "swf/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <stdexcept>

namespace moviec {

namespace {

// A function-local static: initialised on the first call and released at exit; if initialisation
// throws, the next call tries again.
FT_Library library()
{
    struct Library {
        FT_Library handle = nullptr;
        Library()
        {
            if (FT_Init_FreeType(&handle) != 0)
                throw std::runtime_error("FreeType could not start");
        }
        ~Library() { FT_Done_FreeType(handle); }
    };
    static Library instance;
    return instance.handle;
}

// Passed to FreeType as the user pointer, which each callback casts back; returning 0 lets
// decomposition go on. Only cubic segments use tolerance; quadratic ones are kept as they are.
struct Decomposer {
    Outline outline;
    double tolerance = 1;

    // FreeType's y points up; ours points down.
    static Point point(const FT_Vector* v) { return { double(v->x), -double(v->y) }; }

    static int moveTo(const FT_Vector* to, void* self)
    {
        static_cast<Decomposer*>(self)->outline.moveTo(point(to));
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* self)
    {
        static_cast<Decomposer*>(self)->outline.lineTo(point(to));
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* self)
    {
        static_cast<Decomposer*>(self)->outline.quadTo(point(control), point(to));
        return 0;
    }
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self)
    {
        auto* d = static_cast<Decomposer*>(self);
        d->outline.cubicTo(point(c1), point(c2), point(to), d->tolerance);
        return 0;
    }
};

// Reads big-endian 16-bit units, dropping an odd last byte, and joins a high surrogate with the
// next unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string fromUtf16BE(const FT_Byte* bytes, FT_UInt length)
{
    std::string out;
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        char32_t unit = char32_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
            const char32_t low = char32_t(bytes[i + 2] << 8 | bytes[i + 3]);
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        swf::appendUtf8(out, unit);
    }
    return out;
}

} // namespace

FontFace::FontFace(const std::string& path)
    : path_(path)
{
    if (FT_New_Face(library(), path.c_str(), 0, &face_) != 0)
        throw std::runtime_error("cannot read the font " + path);
    // A throwing constructor gets no destructor call, so the face is released here before
    // throwing.
    if (!FT_IS_SCALABLE(face_) || FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face_);
        throw std::runtime_error("the font " + path + " has no scalable Unicode outlines");
    }
}

FontFace::~FontFace()
{
    FT_Done_Face(face_);
}

int FontFace::unitsPerEm() const
{
    return face_->units_per_EM;
}

bool FontFace::has(char32_t code) const
{
    return FT_Get_Char_Index(face_, code) != 0;
}

unsigned FontFace::glyphIndex(char32_t code) const
{
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    // FreeType uses index 0 for a missing glyph, which is also what has compares against.
    if (index == 0)
        throw std::runtime_error(path_ + " has no glyph for U+" + std::to_string(unsigned(code)));
    return index;
}

void FontFace::load(char32_t code) const
{
    if (FT_Load_Glyph(face_, glyphIndex(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)
        != 0)
        throw std::runtime_error(path_ + ": cannot load the glyph of U+" + std::to_string(unsigned(code)));
}

Outline FontFace::outline(char32_t code) const
{
    load(code);
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        throw std::runtime_error(
            path_ + ": the glyph of U+" + std::to_string(unsigned(code)) + " is no outline");
    const FT_Outline_Funcs funcs { &Decomposer::moveTo, &Decomposer::lineTo, &Decomposer::conicTo,
        &Decomposer::cubicTo, 0, 0 };
    Decomposer decomposer;
    // The cubic tolerance scales with the em: 2048 units per em give 1 unit, and 1000 give about
    // 0.49.
    decomposer.tolerance = unitsPerEm() / 2048.0;
    if (FT_Outline_Decompose(&face_->glyph->outline, &funcs, &decomposer) != 0)
        throw std::runtime_error(path_ + ": broken outline of U+" + std::to_string(unsigned(code)));
    return std::move(decomposer.outline);
}

double FontFace::advance(char32_t code) const
{
    load(code);
    return double(face_->glyph->metrics.horiAdvance);
}

std::string FontFace::nameEntry(unsigned id) const
{
    std::string fallback;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face_);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face_, i, &name) != 0 || name.name_id != id)
            continue;
        // The Windows Unicode US-English entry wins at once. Otherwise the first Macintosh entry's
        // bytes are kept as they stand, and an empty string comes back when neither exists.
        if (name.platform_id == TT_PLATFORM_MICROSOFT && name.encoding_id == TT_MS_ID_UNICODE_CS
            && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            return fromUtf16BE(name.string, name.string_len);
        if (fallback.empty() && name.platform_id == TT_PLATFORM_MACINTOSH)
            fallback.assign(reinterpret_cast<const char*>(name.string), name.string_len);
    }
    return fallback;
}

std::string FontFace::familyName() const
{
    return nameEntry(TT_NAME_ID_FONT_FAMILY);
}

std::string FontFace::notice() const
{
    return nameEntry(TT_NAME_ID_COPYRIGHT);
}

} // namespace moviec
