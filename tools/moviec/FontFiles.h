#pragma once

// The Debian font files the movie's fonts and lettering are cut from
// (packages fonts-noto-core and fonts-unifont; see assets/fonts/README.md).

namespace moviec::fontfiles {

inline constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
inline constexpr const char* kNotoSansVai = "/usr/share/fonts/truetype/noto/NotoSansVai-Regular.ttf";
inline constexpr const char* kNotoSansArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline constexpr const char* kNotoSansMath = "/usr/share/fonts/truetype/noto/NotoSansMath-Regular.ttf";
inline constexpr const char* kNotoSerifItalic = "/usr/share/fonts/truetype/noto/NotoSerif-Italic.ttf";
inline constexpr const char* kUnifont = "/usr/share/fonts/opentype/unifont/unifont.otf";

} // namespace moviec::fontfiles
