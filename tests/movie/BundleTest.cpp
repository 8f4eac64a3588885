/*
 * Checks the built application bundle in two ways. It reads the bundle's descriptor with pugixml
 * to confirm that the initial window content names the movie file and that the file exists. It
 * then runs the movie compiler again on the same assets and shop host, writing to a temporary
 * file, and requires that output to match the bundled movie byte for byte.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

const std::filesystem::path kBundle = QUINDORRA_BUNDLE;

// If the file cannot be opened, this yields an empty vector.
std::vector<char> bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(Bundle, DescriptorNamesTheMovieAsInitialContent)
{
    pugi::xml_document descriptor;
    ASSERT_TRUE(descriptor.load_file((kBundle / "META-INF" / "application.xml").c_str()));
    pugi::xml_node application = descriptor.child("application");
    EXPECT_STREQ(application.child_value("filename"), "Quindorra");
    std::string content = application.child("initialWindow").child_value("content");
    EXPECT_EQ(content, "quindorra.swf");
    EXPECT_TRUE(std::filesystem::is_regular_file(kBundle / content));
}

// The build's movie comes out byte for byte the same from the same sources.
TEST(Bundle, MovieIsReproducible)
{
    std::filesystem::path out
        = std::filesystem::temp_directory_path() / ("quindorra-moviec-" + std::to_string(getpid()) + ".swf");
    // Each path is wrapped in single quotes so that spaces in a path survive the shell.
    std::string command = std::string("'") + QUINDORRA_MOVIEC + "' --assets '" + QUINDORRA_ASSETS
        + "' --out '" + out.string() + "' --shop-host '" + QUINDORRA_SHOP_HOST + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<char> rebuilt = bytesOf(out);
    std::filesystem::remove(out);
    std::vector<char> built = bytesOf(kBundle / "quindorra.swf");
    // Without this check, a missing bundled movie and a failed rebuild would both read as empty
    // and compare equal.
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(rebuilt == built) << "the movie differs from the build's";
}

} // namespace
