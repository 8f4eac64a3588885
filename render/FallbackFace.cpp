/*
 * Loads the fallback font file once through FreeType and wraps it as a Cairo font face. Glyph
 * lookup and advances are read from the FreeType face directly.
 */
#include "render/FallbackFace.h"

#include "fonts/SystemFontFiles.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace render {

namespace {

FT_Face ft(void* face)
{
    return static_cast<FT_Face>(face);
}

} // namespace

const FallbackFace* FallbackFace::get()
{
    // The lambda runs once, at the first call, under the rules for function-local statics. A
    // failure is kept as null and never retried.
    static const FallbackFace* instance = []() -> const FallbackFace* {
        static FT_Library library = nullptr;
        if (!library && FT_Init_FreeType(&library) != 0)
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(library, fonts::kNotoSans, 0, &face) != 0)
            return nullptr;
        cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Cairo may keep the face in its caches after we let go, so the
        // FreeType face goes when Cairo's last reference does.
        static cairo_user_data_key_t key;
        cairo_font_face_set_user_data(cairoFace, &key, face, [](void* f) { FT_Done_Face(ft(f)); });
        return new FallbackFace(face, cairoFace);
    }();
    return instance;
}

unsigned FallbackFace::glyphIndex(char32_t code) const
{
    return FT_Get_Char_Index(ft(ftFace_), code);
}

double FallbackFace::advance(unsigned glyph) const
{
    FT_Face face = ft(ftFace_);
    // FT_LOAD_NO_SCALE leaves the advance in font units, so dividing by units per em gives ems;
    // for example, 1200 of 2048 units is about 0.59 em. A failed load or a face without units
    // gives 0.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->units_per_EM == 0)
        return 0;
    return double(face->glyph->advance.x) / face->units_per_EM;
}

} // namespace render
