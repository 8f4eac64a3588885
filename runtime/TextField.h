#pragma once

#include "runtime/DisplayObject.h"
#include "swf/Movie.h"

namespace rt {

// A text field placed by a timeline. `text` is plain text; line breaks are
// '\r' or '\n'. Setting it replaces the whole text and keeps the field's own
// face, size, colour and alignment. A field authored as static text takes
// no pointer events, so a hit on it falls through to its clip.
class TextField : public InteractiveObject {
public:
    explicit TextField(const swf::DefineEditText& definition);
    std::string className() const override { return "flash.text::TextField"; }

    const swf::DefineEditText& definition() const { return *definition_; }
    const std::string& text() const { return text_; }
    void setText(std::string text);

    bool hitTestLocal(double x, double y) const override;
    Value getMember(std::string_view name) override;
    void setMember(std::string_view name, const Value& value) override;
    bool hasMember(std::string_view name) const override;

private:
    const swf::DefineEditText* definition_;
    std::string text_;
};

// The visible text of the movie's HTML subset: tags dropped, paragraphs and
// <br> as '\r', the five named entities and numeric ones decoded.
std::string plainTextFromHtml(const std::string& html);

} // namespace rt
