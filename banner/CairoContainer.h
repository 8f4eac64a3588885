#pragma once

// What litehtml asks of its host while it builds, lays out and draws a
// page: fonts and text measured and drawn with Cairo's own font selection
// (fontconfig picks the system's faces), boxes, borders and pictures painted
// into the cairo_t passed as the drawing context.
//
// A container is built on a load's worker thread, where `setLoader` lets it
// fetch the page's images and style sheets as litehtml meets them; once the
// page stands the loader is cleared and the container is used only on the
// player's thread.

#include "banner/ImageDecoder.h"

#include <litehtml/litehtml.h>

#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace banner {

class CairoContainer final : public litehtml::document_container {
public:
    enum class Resource { Picture, StyleSheet };
    // The bytes of a resource at an absolute address, or none.
    using Loader = std::function<std::optional<std::string>(const std::string& url, Resource kind)>;

    // Pictures decoded for the page take at most `imageBytes` in all; the
    // ones that would go past it are left out.
    CairoContainer(std::string pageUrl, int width, int height, size_t imageBytes);
    ~CairoContainer();

    void setLoader(Loader loader) { loader_ = std::move(loader); }
    // The page's address, or the one its <base> names: what links resolve against.
    const std::string& baseUrl() const { return baseUrl_; }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
        litehtml::font_style italic, unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
        litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(
        const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(
        const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
        const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t*) override { }
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override { }
    // Taps are looked up by the game in the link areas the page program sends.
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override { }
    void set_cursor(const litehtml::tchar_t*) override { }
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(
        litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x,
        bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag,
        const litehtml::string_map&, const std::shared_ptr<litehtml::document>& document) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font;
    struct Clip {
        litehtml::position box;
        litehtml::border_radiuses radius;
    };

    std::string absolute(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;
    void applyClips(cairo_t* cr) const;

    std::string baseUrl_;
    int width_, height_;
    size_t imageBytesLeft_;
    Loader loader_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::map<std::string, Surface> images_; // null: could not be had
    std::vector<Clip> clips_;
};

} // namespace banner
