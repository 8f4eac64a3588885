/*
 * Turns a CSS font-family list into a Cairo font face. The first family picks one of three kinds
 * (sans, serif, mono), and the kind with bold and italic gives up to three font files. The first
 * file FreeType opens is wrapped as a Cairo face; if none opens, a Cairo toy face by generic name
 * is used. Faces are cached per kind, bold and italic under one mutex, so each combination is
 * loaded once and kept.
 */
#include "banner/FontFaces.h"

#include "fonts/SystemFontFiles.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace banner {

namespace {

// Mono ignores italic when files are chosen.
enum class Kind { Sans, Serif, Mono };

Kind kindOf(std::string_view families)
{
    // Only the text before the first comma counts, and quotes do no harm since words are matched
    // as substrings: "'Courier New', serif" gives "'courier new'", which is Mono.
    std::string first(families.substr(0, families.find(',')));
    std::transform(first.begin(), first.end(), first.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    auto has = [&](const char* word) { return first.find(word) != std::string::npos; };
    if (has("mono") || has("courier") || has("consol"))
        return Kind::Mono;
    // Mono is checked first, so "DejaVu Sans Mono" is Mono. "serif" also sits inside "sans-serif",
    // hence the sans check: "sans-serif" falls through to Sans.
    if ((has("serif") && !has("sans")) || has("times") || has("georgia"))
        return Kind::Serif;
    // Any other family, and an empty list, is Sans.
    return Kind::Sans;
}

// Candidates in order of preference; the first file that opens wins.
std::array<const char*, 3> filesFor(Kind kind, bool bold, bool italic)
{
    switch (kind) {
    case Kind::Serif:
        return { bold ? (italic ? fonts::kNotoSerifBoldItalic : fonts::kNotoSerifBold)
                      : (italic ? fonts::kNotoSerifItalic : fonts::kNotoSerif),
            bold ? fonts::kDejaVuSerifBold : fonts::kDejaVuSerif, fonts::kNotoSerif };
    case Kind::Mono:
        // Mono tries bold or regular DejaVu Sans Mono, then regular, then Noto Sans.
        return { bold ? fonts::kDejaVuSansMonoBold : fonts::kDejaVuSansMono, fonts::kDejaVuSansMono,
            fonts::kNotoSans };
    case Kind::Sans:
        break;
    }
    return { bold ? (italic ? fonts::kNotoSansBoldItalic : fonts::kNotoSansBold)
                  : (italic ? fonts::kNotoSansItalic : fonts::kNotoSans),
        bold ? fonts::kDejaVuSansBold : fonts::kDejaVuSans, fonts::kNotoSans };
}

cairo_font_face_t* load(Kind kind, bool bold, bool italic)
{
    // Initialised once, safely across threads. It stays null if FreeType fails, and then every
    // load takes the toy face. It is used only under fontFace's lock.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    if (library) {
        for (const char* file : filesFor(kind, bold, italic)) {
            FT_Face face = nullptr;
            // A file that is missing or unreadable makes FT_New_Face fail, and the next candidate
            // is tried.
            if (FT_New_Face(library, file, 0, &face) == 0)
                return cairo_ft_font_face_create_for_ft_face(face, 0);
        }
    }
    // Hands the generic family name, slant and weight to Cairo's own font selection.
    return cairo_toy_font_face_create(kind == Kind::Mono ? "monospace"
            : kind == Kind::Serif                        ? "serif"
                                                         : "sans-serif",
        italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

} // namespace

cairo_font_face_t* fontFace(std::string_view families, bool bold, bool italic)
{
    // FreeType's library object is not safe to share between threads, and
    // faces are few: load each once, under one lock.
    static std::mutex mutex;
    static std::map<std::tuple<Kind, bool, bool>, cairo_font_face_t*> faces;
    Kind kind = kindOf(families);
    std::lock_guard lock(mutex);
    // The first lookup of a key inserts a null entry, which load then fills in.
    auto& face = faces[{ kind, bold, italic }];
    if (!face)
        face = load(kind, bold, italic);
    return face;
}

} // namespace banner
