#include "StandInSources.h"

#include "tools/moviec/Compiler.h"

#include <gtest/gtest.h>

#include <string>

namespace moviec::testing {
namespace {

// A one-frame movie around the given characters and main-timeline frames.
std::string describe(const std::string& characters, const std::string& frames, int frameCount = 1)
{
    // frameCount becomes the timeline's frames attribute. It sets the highest frame number a
    // description may use; with the default of 1, a frame numbered 2 is rejected.
    return R"(<movie version="11" width="100" height="50" rate="24" background="#ffffff" scene="Scene 1"
                    file-attributes="0x18">
      <metadata tool="t" created="c" modified="m" document="d"/>
      <code digest="00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13"/>
      <shop path="/index.php?i=mb"/>
      <characters>)"
        + characters + R"(</characters>
      <timeline class="Main" frames=")"
        + std::to_string(frameCount) + "\">" + frames + "</timeline></movie>";
}

// The three shared characters use ids 1, 2 and 3 in the order the parser demands. kLink uses font
// 2, so any description containing it must define kFont first.
const std::string kSquare = R"(<shape id="1"><rect x="0 10" y="0 10" fill="#ff0000"/></shape>)";
const std::string kFont = R"(<font id="2" face="splash"/>)";
const std::string kLink = R"(<text id="3" font="2" size="10" color="#000000" align="left" x="0 10" y="0 10"
                                 leading="2" grid="subpixel" flags="static html"><line link="shop">shop</line></text>)";

// Tests that leave out the host get a neutral example host.
swf::Movie compile(const std::string& xml, const std::string& shopHost = "shop.example")
{
    return compileMovie(parseDescription(xml), StandInSources(), { .shopHost = shopHost });
}

TEST(Compiler, RejectsWhatTheMovieCannotHold)
{
    // message is matched as a substring, so the real error text can carry more context around it.
    struct Case {
        std::string what, xml, message;
    };
    const Case cases[] = {
        { "a sprite placing a later character",
            describe(
                R"(<sprite id="1" frames="1"><frame n="1"><place depth="1" character="2" x="0" y="0"/></frame></sprite>
                     <shape id="2"><rect x="0 1" y="0 1" fill="#000000"/></shape>)",
                R"(<frame n="1"><place depth="1" character="2" x="0" y="0"/></frame>)"),
            "sprite 1 places character 2 before it is defined" },
        { "a character never placed",
            describe(kSquare + kFont, R"(<frame n="1"><place depth="1" character="1" x="0" y="0"/></frame>)"),
            "character 2 is never placed" },
        { "a font placed",
            describe(kFont, R"(<frame n="1"><place depth="1" character="2" x="0" y="0"/></frame>)"),
            "which is not a shape, text field or sprite" },
        { "a text without its font",
            describe(
                R"(<text id="3" font="9" size="10" color="#000000" align="left" x="0 1" y="0 1" leading="0"
                           grid="subpixel" flags="static"><line>a</line></text>)",
                R"(<frame n="1"><place depth="1" character="3" x="0" y="0"/></frame>)"),
            "text field 3 uses font 9, which is not defined before it" },
        { "a picture of a missing bitmap",
            describe(R"(<shape id="1"><picture bitmap="7"/></shape>)",
                R"(<frame n="1"><place depth="1" character="1" x="0" y="0"/></frame>)"),
            "bitmap 7" },
    };
    // Only CompileError is caught here. Any other exception escapes and fails the test, and a
    // description that compiles is reported as a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            compile(c.xml);
            ADD_FAILURE() << "compiled";
        } catch (const CompileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Each description here fails in the parser, before the compiler ever sees it.
TEST(Description, RejectsMalformedEntriesNamingTheElement)
{
    struct Case {
        std::string what, xml, message;
    };
    // This frame places character 1, which several cases need to be defined for the description to
    // get that far.
    const std::string place = R"(<frame n="1"><place depth="1" character="1" x="0" y="0"/></frame>)";
    // Repeating kSquare gives two shapes with id 1, so the second breaks ascending id order. The
    // parser reports the element and its byte offset.
    const Case cases[] = {
        { "ids out of order", describe(kSquare + kSquare, place), "<shape> at byte" },
        { "a bad colour", describe(R"(<shape id="1"><rect x="0 1" y="0 1" fill="red"/></shape>)", place),
            "not a colour" },
        { "a rectangle of one number",
            describe(R"(<shape id="1"><rect x="0" y="0 1" fill="#000000"/></shape>)", place),
            "attribute 'x' needs two numbers" },
        { "a placement without position",
            describe(kSquare, R"(<frame n="1"><place depth="1" character="1"/></frame>)"),
            "a new placement needs x and y" },
        { "a frame past the end", describe(kSquare, R"(<frame n="2"/>)"),
            "frame numbers must ascend within 1 to 1" },
        { "an unknown text flag",
            describe(
                R"(<text id="3" font="2" size="1" color="#000000" align="left" x="0 1" y="0 1" leading="0"
                           grid="subpixel" flags="static bold"><line>a</line></text>)",
                place),
            "unknown text flag 'bold'" },
        { "a misspelt attribute",
            describe(
                kSquare, R"(<frame n="1"><place depth="1" character="1" x="0" y="0" scal="2"/></frame>)"),
            "unknown attribute 'scal'" },
        { "not XML", "<movie", "not well-formed XML" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case is not built by describe: a lone opening tag fails the XML parse before
        // any element checks run.
        try {
            parseDescription(c.xml);
            ADD_FAILURE() << "parsed";
        } catch (const DescriptionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Compiler, LinksGoToTheConfiguredShop)
{
    // The text's link="shop" is resolved through the shop element's path in describe.
    std::string xml
        = describe(kFont + kLink, R"(<frame n="1"><place depth="1" character="3" x="0" y="0"/></frame>)");
    swf::Movie movie = compile(xml, "gadgets.example");
    swf::Library library(movie);
    ASSERT_TRUE(library.editText(3));
    // The href joins the host passed to compile with that path, so changing the host changes only
    // the host part of the link.
    EXPECT_EQ(*library.editText(3)->initialText,
        R"(<p align="left"><font face="" size="10" color="#000000" letterSpacing="0" kerning="1">)"
        R"(<a href="http://gadgets.example/index.php?i=mb">shop</a></font></p>)");
}

// Text fields and sprites placed after the first frame carry the frame's
// index, shapes never; a character is defined in the frame that first needs it.
TEST(Compiler, RatiosAndDefinitionsFollowTheFrames)
{
    // Frame 2 is left out, so it compiles to a bare frame end. Frame 3 places the text and places
    // the square again.
    std::string xml = describe(kSquare + kFont + kLink,
        R"(<frame n="1"><place depth="1" character="1" x="0" y="0"/></frame>
                                  <frame n="3"><place depth="2" character="3" x="1" y="2"/>
                                               <place depth="3" character="1" x="0" y="0"/></frame>)",
        3);
    swf::Movie movie = compile(xml);
    std::vector<std::string> kinds;
    // Each tag is reduced to a short label. Tag kinds not listed come back empty and are erased,
    // so only definitions, placements and frame ends are compared.
    for (const swf::Tag& tag : movie.tags)
        kinds.push_back(std::visit(
            [](const auto& t) -> std::string {
                using T = std::decay_t<decltype(t)>;
                if constexpr (std::is_same_v<T, swf::ShowFrame>)
                    return "show";
                if constexpr (std::is_same_v<T, swf::PlaceObject2>)
                    return "place " + std::to_string(t.depth)
                        + (t.ratio ? " ratio " + std::to_string(*t.ratio) : "");
                if constexpr (std::is_same_v<T, swf::DefineShape>)
                    return "shape";
                if constexpr (std::is_same_v<T, swf::DefineFont3>)
                    return "font";
                if constexpr (std::is_same_v<T, swf::DefineEditText>)
                    return "text";
                return "";
            },
            tag));
    std::erase(kinds, "");
    // Tracing the case: the shape is defined just before its first placement in frame 1. Frame 2
    // is only "show". Frame 3 defines the font and then the text just before placing the text at
    // depth 2 with ratio 2, the 0-based frame index. The square at depth 3 gets no ratio and no
    // second definition.
    EXPECT_EQ(kinds,
        (std::vector<std::string> {
            "shape", "place 1", "show", "show", "font", "text", "place 2 ratio 2", "place 3", "show" }));
}

} // namespace
} // namespace moviec::testing
