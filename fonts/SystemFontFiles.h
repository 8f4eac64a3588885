#pragma once

// Where Debian puts the font files the program and its movie compiler use
// (packages fonts-noto-core, fonts-dejavu-core and fonts-unifont, all in
// packages.txt): the movie compiler cuts the embedded fonts and lettering
// from them, the renderer draws characters the movie's fonts lack with Noto
// Sans, and the banner's page engine sets its pages in them. Header only, and
// using nothing, so every part may include it.

namespace fonts {

inline constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
inline constexpr const char* kNotoSansBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
inline constexpr const char* kNotoSansItalic = "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf";
inline constexpr const char* kNotoSansBoldItalic = "/usr/share/fonts/truetype/noto/NotoSans-BoldItalic.ttf";
inline constexpr const char* kNotoSansVai = "/usr/share/fonts/truetype/noto/NotoSansVai-Regular.ttf";
inline constexpr const char* kNotoSansArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline constexpr const char* kNotoSansMath = "/usr/share/fonts/truetype/noto/NotoSansMath-Regular.ttf";
inline constexpr const char* kNotoSerif = "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf";
inline constexpr const char* kNotoSerifBold = "/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf";
inline constexpr const char* kNotoSerifItalic = "/usr/share/fonts/truetype/noto/NotoSerif-Italic.ttf";
inline constexpr const char* kNotoSerifBoldItalic = "/usr/share/fonts/truetype/noto/NotoSerif-BoldItalic.ttf";
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline constexpr const char* kDejaVuSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
inline constexpr const char* kDejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline constexpr const char* kDejaVuSansMonoBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
inline constexpr const char* kUnifont = "/usr/share/fonts/opentype/unifont/unifont.otf";

} // namespace fonts
