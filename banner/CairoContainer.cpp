/*
 * Draws litehtml's pages with cairo. litehtml calls these methods to measure text, fetch pictures
 * and style sheets, and paint backgrounds, borders, text and list markers onto the cairo_t it
 * passes as hdc. Fonts live in fonts_ and reach litehtml as raw pointers. Pictures are kept by
 * absolute address in images_, and set_clip boxes stack in clips_, which every draw reapplies.
 * Relative addresses resolve against baseUrl_, which set_base_url may move, and pictures decode
 * only while imageBytesLeft_ allows.
 */
#include "banner/CairoContainer.h"

#include "banner/Address.h"
#include "banner/FontFaces.h"
#include "banner/StandardElements.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace banner {

namespace {

// FreeType refuses faces tens of thousands of pixels high, and a font in
// error puts the whole drawing in error: no page needs text larger than this.
constexpr int kLargestFontSize = 10000;

cairo_t* context(litehtml::uint_ptr hdc)
{
    // The hdc litehtml hands to the drawing methods is a cairo_t, cast back here.
    return reinterpret_cast<cairo_t*>(hdc);
}

void setColor(cairo_t* cr, const litehtml::web_color& c)
{
    // litehtml gives 0–255 per channel; cairo takes 0–1.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// A box with its corners rounded as CSS gives them, as the current path.
void roundedBox(cairo_t* cr, const litehtml::position& p, const litehtml::border_radiuses& r)
{
    double x = p.x, y = p.y, w = p.width, h = p.height;
    // Only the horizontal radii are tested: when all four are zero, the box is a plain rectangle.
    if (!r.top_left_x && !r.top_right_x && !r.bottom_right_x && !r.bottom_left_x) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // A corner is a quarter of a unit circle, scaled to rx by ry about its centre. Save and
    // restore undo the scale, so only the path is kept. With a zero radius, (cx, cy) is the box's
    // own corner.
    auto corner = [&](double cx, double cy, double rx, double ry, double from) {
        if (rx <= 0 || ry <= 0) {
            cairo_line_to(cr, cx, cy); // a square corner
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, each arc a quarter turn on from the last.
    // cairo joins each arc to the one before with a straight edge, and close_path adds the last.
    corner(x + w - r.top_right_x, y + r.top_right_y, r.top_right_x, r.top_right_y, -M_PI / 2);
    corner(x + w - r.bottom_right_x, y + h - r.bottom_right_y, r.bottom_right_x, r.bottom_right_y, 0);
    corner(x + r.bottom_left_x, y + h - r.bottom_left_y, r.bottom_left_x, r.bottom_left_y, M_PI / 2);
    corner(x + r.top_left_x, y + r.top_left_y, r.top_left_x, r.top_left_y, M_PI);
    cairo_close_path(cr);
}

} // namespace

struct CairoContainer::Font {
    cairo_scaled_font_t* scaled;
    litehtml::font_metrics metrics;
    unsigned decoration;

    ~Font() { cairo_scaled_font_destroy(scaled); }
};

// imageBytes is the budget shared by every picture the page decodes.
CairoContainer::CairoContainer(std::string pageUrl, int width, int height, size_t imageBytes)
    : baseUrl_(std::move(pageUrl))
    , width_(width)
    , height_(height)
    , imageBytesLeft_(imageBytes)
{
}

CairoContainer::~CairoContainer() = default;

litehtml::uint_ptr CairoContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
    litehtml::font_style italic, unsigned int decoration, litehtml::font_metrics* fm)
{
    // Weights of 600 and above pick the bold face.
    cairo_font_face_t* face
        = fontFace(faceName ? faceName : "", weight >= 600, italic == litehtml::fontStyleItalic);
    size = std::min(size, kLargestFontSize);
    cairo_matrix_t fontMatrix, identity;
    // The font matrix makes one em `size` pixels; the identity matrix keeps metrics in user units.
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    // Unhinted metrics, so text measures the same at any output scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // The Font is owned by fonts_ until delete_font.
    auto font = std::make_unique<Font>();
    font->scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    font->decoration = decoration;
    cairo_font_options_destroy(options);

    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font->scaled, &extents);
    cairo_text_extents_t x;
    cairo_scaled_font_text_extents(font->scaled, "x", &x);
    // Rounded up so a line never cuts off glyphs; for example, an ascent of 12.3 gives 13.
    font->metrics.ascent = static_cast<int>(std::ceil(extents.ascent));
    font->metrics.descent = static_cast<int>(std::ceil(extents.descent));
    font->metrics.height = font->metrics.ascent + font->metrics.descent;
    // y_bearing is negative above the baseline; for example, -8.4 gives an x-height of 8.
    font->metrics.x_height = static_cast<int>(std::round(-x.y_bearing));
    font->metrics.draw_spaces
        = italic == litehtml::fontStyleItalic || decoration != litehtml::font_decoration_none;
    if (fm)
        *fm = font->metrics;
    fonts_.push_back(std::move(font));
    // litehtml's handle is the Font's address; text_width, draw_text and delete_font cast it back.
    return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
}

void CairoContainer::delete_font(litehtml::uint_ptr font)
{
    // Erasing the unique_ptr destroys the Font and, through its destructor, the cairo scaled font.
    std::erase_if(
        fonts_, [&](const auto& f) { return reinterpret_cast<litehtml::uint_ptr>(f.get()) == font; });
}

int CairoContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font)
{
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(reinterpret_cast<Font*>(font)->scaled, text, &extents);
    // The advance is rounded up; for example, 41.2 gives 42.
    return static_cast<int>(std::ceil(extents.x_advance));
}

void CairoContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
    litehtml::web_color color, const litehtml::position& pos)
{
    cairo_t* cr = context(hdc);
    const Font& f = *reinterpret_cast<Font*>(font);
    cairo_save(cr);
    applyClips(cr);
    setColor(cr, color);
    cairo_set_scaled_font(cr, f.scaled);
    // pos spans ascent plus descent, so the baseline is the bottom less the descent; y 10, height
    // 20 and descent 5 give 25.
    double baseline = double(pos.y) + pos.height - f.metrics.descent;
    cairo_move_to(cr, pos.x, baseline);
    cairo_show_text(cr, text);

    // Decoration lines are one pixel high and as wide as the text measures.
    int width = text_width(text, font);
    auto line = [&](double y) {
        cairo_rectangle(cr, pos.x, y, width, 1);
        cairo_fill(cr);
    };
    if (f.decoration & litehtml::font_decoration_underline)
        line(baseline + 1);
    if (f.decoration & litehtml::font_decoration_linethrough)
        line(baseline - f.metrics.x_height / 2.0);
    if (f.decoration & litehtml::font_decoration_overline)
        line(pos.y);
    cairo_restore(cr);
}

int CairoContainer::pt_to_px(int pt) const
{
    // At 96 pixels and 72 points an inch, with integer division; 10 pt gives 13 px.
    return pt * 96 / 72;
}

int CairoContainer::get_default_font_size() const
{
    return 16;
}

const litehtml::tchar_t* CairoContainer::get_default_font_name() const
{
    return "sans-serif";
}

void CairoContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    cairo_t* cr = context(hdc);
    const litehtml::position& p = marker.pos;
    cairo_save(cr);
    applyClips(cr);
    setColor(cr, marker.color);
    // The circle's radius is shrunk by half the 1-pixel line width so the stroke stays inside the
    // box, but never below 0.5.
    double cx = p.x + p.width / 2.0, cy = p.y + p.height / 2.0, r = std::min(p.width, p.height) / 2.0;
    switch (marker.marker_type) {
    case litehtml::list_style_type_disc:
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, cx, cy, std::max(r - 0.5, 0.5), 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
        break;
    default:
        break; // numbered markers are drawn as text by litehtml
    }
    cairo_restore(cr);
}

std::string CairoContainer::absolute(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const
{
    // A base address from the page is first resolved against the page's own, falling back to it.
    // An unresolvable src gives "", which callers take as no address.
    std::string base = baseurl && *baseurl ? resolveAddress(baseUrl_, baseurl).value_or(baseUrl_) : baseUrl_;
    return resolveAddress(base, src ? src : "").value_or("");
}

void CairoContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    std::string url = absolute(src, baseurl);
    // Each address is tried once: failures are kept too.
    if (url.empty() || images_.contains(url))
        return;
    std::optional<std::string> bytes = loader_ ? loader_(url, Resource::Picture) : std::nullopt;
    Surface image
        = bytes ? decodeImage(*bytes, std::min<long>(kMaxImagePixels, imageBytesLeft_ / 4)) : nullptr;
    if (image)
        imageBytesLeft_ -= size_t(cairo_image_surface_get_stride(image.get()))
            * cairo_image_surface_get_height(image.get());
    // A failure is kept as null, so get_image_size reports 0×0 and draw_background skips it.
    images_[url] = image;
}

void CairoContainer::get_image_size(
    const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz)
{
    auto it = images_.find(absolute(src, baseurl));
    if (it == images_.end() || !it->second) {
        sz.width = sz.height = 0;
        return;
    }
    sz.width = cairo_image_surface_get_width(it->second.get());
    sz.height = cairo_image_surface_get_height(it->second.get());
}

void CairoContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    cairo_t* cr = context(hdc);
    cairo_save(cr);
    applyClips(cr);
    // The background is clipped to its box, rounded corners included, before the colour and
    // picture are painted.
    roundedBox(cr, bg.clip_box, bg.border_radius);
    cairo_clip(cr);
    if (bg.color.alpha) {
        setColor(cr, bg.color);
        cairo_paint(cr);
    }
    auto it = bg.image.empty() ? images_.end() : images_.find(absolute(bg.image.c_str(), bg.baseurl.c_str()));
    if (it != images_.end() && it->second && bg.image_size.width > 0 && bg.image_size.height > 0) {
        cairo_surface_t* image = it->second.get();
        double w = bg.image_size.width, h = bg.image_size.height;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
        cairo_matrix_t m;
        // The matrix maps user space to the picture: first shifted by the position, then scaled by
        // picture size over drawn size. A 100-pixel picture drawn at 50 scales by 2.
        cairo_matrix_init_scale(
            &m, cairo_image_surface_get_width(image) / w, cairo_image_surface_get_height(image) / h);
        cairo_matrix_translate(&m, -bg.position_x, -bg.position_y);
        cairo_pattern_set_matrix(pattern, &m);
        // Shrunk with the good filter, a repeating picture takes pixman's slow
        // path, sampling many source pixels for every pixel drawn: tiles of
        // a few pixels made one draw of the banner take seconds.
        bool repeats = bg.repeat != litehtml::background_repeat_no_repeat;
        cairo_pattern_set_filter(pattern, repeats ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
        const litehtml::position& clip = bg.clip_box;
        // The filled area is the whole clip box, one band of height h, one column of width w, or
        // one copy.
        switch (bg.repeat) {
        case litehtml::background_repeat_repeat:
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
            break;
        case litehtml::background_repeat_repeat_x:
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, clip.x, bg.position_y, clip.width, h);
            break;
        case litehtml::background_repeat_repeat_y:
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, bg.position_x, clip.y, w, clip.height);
            break;
        case litehtml::background_repeat_no_repeat:
            cairo_rectangle(cr, bg.position_x, bg.position_y, w, h);
            break;
        }
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
}

void CairoContainer::draw_borders(
    litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& p, bool)
{
    cairo_t* cr = context(hdc);
    cairo_save(cr);
    applyClips(cr);
    auto side = [&](const litehtml::border& b, double x, double y, double w, double h) {
        if (b.width <= 0 || b.style == litehtml::border_style_none
            || b.style == litehtml::border_style_hidden)
            return;
        setColor(cr, b.color);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    // A page's numbers reach here as litehtml read them, up to the ends of
    // int ("border=7777777777"): the sums are taken in double.
    double right = double(p.x) + p.width, bottom = double(p.y) + p.height;
    // Each side is a filled band of its own width along its edge. Styles other than none and
    // hidden are drawn the same way.
    side(borders.top, p.x, p.y, p.width, borders.top.width);
    side(borders.bottom, p.x, bottom - borders.bottom.width, p.width, borders.bottom.width);
    side(borders.left, p.x, p.y, borders.left.width, p.height);
    side(borders.right, right - borders.right.width, p.y, borders.right.width, p.height);
    cairo_restore(cr);
}

void CairoContainer::set_base_url(const litehtml::tchar_t* base_url)
{
    // A base address the page gives is resolved against the current one; if it cannot be resolved,
    // baseUrl_ stays.
    if (base_url && *base_url)
        baseUrl_ = resolveAddress(baseUrl_, base_url).value_or(baseUrl_);
}

void CairoContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    // ASCII only: enough for the page's own lettering, and safe on UTF-8 bytes.
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    switch (tt) {
    case litehtml::text_transform_uppercase:
        std::transform(text.begin(), text.end(), text.begin(), upper);
        break;
    case litehtml::text_transform_lowercase:
        std::transform(text.begin(), text.end(), text.begin(), lower);
        break;
    case litehtml::text_transform_capitalize:
        // Only the first byte of the string passed is upper-cased.
        if (!text.empty())
            text[0] = upper(text[0]);
        break;
    case litehtml::text_transform_none:
        break;
    }
}

void CairoContainer::import_css(
    litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    std::string address = absolute(url.c_str(), baseurl.c_str());
    std::optional<std::string> bytes
        = loader_ && !address.empty() ? loader_(address, Resource::StyleSheet) : std::nullopt;
    text = bytes.value_or("");
    // The sheet's own address becomes its base, so its relative addresses resolve against it.
    baseurl = address;
}

void CairoContainer::set_clip(
    const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x, bool valid_y)
{
    // An axis that is not valid is not clipped along it.
    constexpr int kUnbounded = 1 << 24;
    litehtml::position box = pos;
    if (!valid_x) {
        box.x = -kUnbounded;
        box.width = 2 * kUnbounded;
    }
    if (!valid_y) {
        box.y = -kUnbounded;
        box.height = 2 * kUnbounded;
    }
    // Clips nest: each draw intersects every one of them in the order they were set.
    clips_.push_back({ box, radius });
}

void CairoContainer::del_clip()
{
    // A del_clip with no clip set does nothing.
    if (!clips_.empty())
        clips_.pop_back();
}

void CairoContainer::applyClips(cairo_t* cr) const
{
    for (const Clip& clip : clips_) {
        roundedBox(cr, clip.box, clip.radius);
        cairo_clip(cr);
    }
}

void CairoContainer::get_client_rect(litehtml::position& client) const
{
    // The viewport is always the size given to the constructor.
    client = litehtml::position(0, 0, width_, height_);
}

std::shared_ptr<litehtml::element> CairoContainer::create_element(const litehtml::tchar_t* tag,
    const litehtml::string_map&, const std::shared_ptr<litehtml::document>& document)
{
    return standardElement(tag, document);
}

void CairoContainer::get_media_features(litehtml::media_features& media) const
{
    // Media queries see a 96-dpi colour screen of the container's size.
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width_;
    media.height = media.device_height = height_;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
}

void CairoContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}

} // namespace banner
