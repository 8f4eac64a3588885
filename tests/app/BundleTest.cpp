// Finding the movie through the bundle's descriptor, and refusing content
// paths that would make the program open a file outside its bundle.

#include "runtime/Bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test builds a fresh tree in the temp directory: bundle/ with META-INF and a movie stub
// inside, and outside.swf next to it as a file the bundle must not reach.
class BundleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test runs apart, and remove_all clears anything left by
        // an earlier run that did not tear down.
        root_ = fs::temp_directory_path() / ("quindorra-bundle-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(bundle() / "META-INF");
        // The stub holds only the three signature bytes.
        write(bundle() / "quindorra.swf", "FWS");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path bundle() const { return root_ / "bundle"; }
    fs::path outside() const { return root_ / "outside.swf"; }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // The given text goes verbatim into initialWindow/content, so tests control its whitespace and
    // path form.
    void describe(const std::string& content)
    {
        write(bundle() / "META-INF" / "application.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<application xmlns=\"http://ns.example/application/2.6\">\n"
            "  <id>com.vormo.quindorra</id>\n"
            "  <initialWindow><content>"
                + content
                + "</content><visible>true</visible></initialWindow>\n"
                  "</application>\n");
    }

    // Returns the BundleError message, or "" when open succeeds; exceptions of any other type
    // propagate.
    std::string errorOf()
    {
        try {
            rt::Bundle::open(bundle());
        } catch (const rt::BundleError& e) {
            return e.what();
        }
        return "";
    }

    fs::path root_;
};

TEST_F(BundleTest, FindsTheMovieTheDescriptorNames)
{
    // The leading space and trailing newline must be trimmed for the file to be found.
    describe(" quindorra.swf\n");
    rt::Bundle found = rt::Bundle::open(bundle());
    // Both paths are compared in canonical form, so dots and symlinks must be resolved by open.
    EXPECT_EQ(found.movie, fs::canonical(bundle() / "quindorra.swf"));
    EXPECT_EQ(found.directory, fs::canonical(bundle()));
}

TEST_F(BundleTest, MatchesElementsWhateverTheirPrefix)
{
    write(bundle() / "META-INF" / "application.xml",
        "<air:application xmlns:air=\"http://ns.example/application/2.6\">"
        "<air:initialWindow><air:content>quindorra.swf</air:content></air:initialWindow>"
        "</air:application>");
    EXPECT_EQ(rt::Bundle::open(bundle()).movie.filename(), "quindorra.swf");
}

TEST_F(BundleTest, AcceptsAMovieInASubfolder)
{
    fs::create_directories(bundle() / "content");
    write(bundle() / "content" / "game.swf", "FWS");
    describe("content/./game.swf");
    EXPECT_EQ(rt::Bundle::open(bundle()).movie, fs::canonical(bundle() / "content" / "game.swf"));
}

TEST_F(BundleTest, RefusesContentThatLeavesTheBundle)
{
    write(outside(), "FWS");
    // The link to a file outside and the directory link to root both look like paths inside the
    // bundle and only leave it once resolved.
    fs::create_symlink(outside(), bundle() / "link.swf");
    fs::create_directory_symlink(root_, bundle() / "up");
    for (const char* content :
        { "../outside.swf", "/etc/passwd", "content/../../outside.swf", "link.swf", "up/outside.swf" }) {
        SCOPED_TRACE(content);
        describe(content);
        // The second errorOf call only supplies the message printed on failure.
        EXPECT_NE(errorOf().find("leaves the bundle"), std::string::npos) << errorOf();
    }
}

TEST_F(BundleTest, ExplainsAMissingOrBrokenDescriptor)
{
    struct Case {
        const char* descriptor; // null: no file at all
        const char* expected;
    };
    // Each case removes the descriptor first, so the null case tests a file that is truly absent;
    // the unclosed XML case expects a byte position.
    for (const Case& c : {
             Case { nullptr, "no application descriptor" },
             Case { "<application><initialWindow><content>x.swf</content>", "at byte" },
             Case { "<application><initialWindow/></application>", "no initialWindow/content" },
             Case { "<application><initialWindow><content> </content></initialWindow></application>",
                 "no initialWindow/content" },
             Case { "<manifest><initialWindow><content>x.swf</content></initialWindow></manifest>",
                 "root element" },
         }) {
        SCOPED_TRACE(c.expected);
        fs::remove(bundle() / "META-INF" / "application.xml");
        if (c.descriptor)
            write(bundle() / "META-INF" / "application.xml", c.descriptor);
        std::string error = errorOf();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Every one of these messages must name the descriptor file.
        EXPECT_NE(error.find("application.xml"), std::string::npos) << error;
    }
}

// Opening a named pipe for reading waits for a writer; the descriptor is
// refused at once instead.
TEST_F(BundleTest, RefusesADescriptorThatIsNoFile)
{
    fs::path descriptor = bundle() / "META-INF" / "application.xml";
    ASSERT_EQ(::mkfifo(descriptor.c_str(), 0600), 0);
    EXPECT_EQ(errorOf(), descriptor.string() + ": is a named pipe, not a file");
    fs::remove(descriptor);
    // The same path is then reused as a directory once the pipe is removed.
    fs::create_directory(descriptor);
    EXPECT_EQ(errorOf(), descriptor.string() + ": is a directory, not a file");
}

} // namespace
