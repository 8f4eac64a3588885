/*
 * Opens a bundle directory. It reads META-INF/application.xml up to a byte limit, parses it, finds
 * initialWindow/content by local element names, and resolves the named movie within the bundle
 * root. An absent descriptor throws NoDescriptor; every other failure throws BundleError with the
 * descriptor's path in the message.
 */
#include "runtime/Bundle.h"

#include "swf/RegularFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>

namespace rt {

namespace {

namespace fs = std::filesystem;

// A descriptor is a page of XML; anything far larger is no descriptor.
constexpr size_t kMaxDescriptorBytes = 1 << 20;

// Element names compared without any namespace prefix: descriptors written
// by different tools qualify the same elements differently.
std::string_view localName(const pugi::xml_node& node)
{
    std::string_view name = node.name();
    // Keeps only the text after the last colon, so "air:content" gives "content".
    size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& parent, std::string_view name)
{
    // Returns the first element child with that local name, or an empty node. Because pugixml
    // returns empty nodes when searching an empty node, the nested lookup for content simply ends
    // with an empty node.
    for (pugi::xml_node node : parent.children())
        if (node.type() == pugi::node_element && localName(node) == name)
            return node;
    return {};
}

std::string trimmed(std::string_view text)
{
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    // For example, "  movie.swf\n" gives "movie.swf".
    return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

bool isWithin(const fs::path& path, const fs::path& directory)
{
    fs::path relative = path.lexically_relative(directory);
    // An empty result means the paths could not be related, and a leading ".." means the path lies
    // outside the directory. The directory itself yields "." and so counts as within.
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

Bundle Bundle::open(const fs::path& directory)
{
    fs::path descriptor = directory / "META-INF" / "application.xml";
    std::string text;
    try {
        text = swf::readRegularFile(descriptor, kMaxDescriptorBytes);
    } catch (const swf::FileError& error) {
        // An absent descriptor (ENOENT) gets its own exception type, so callers can tell it apart
        // from a descriptor that is unreadable or too large.
        if (error.code() == ENOENT)
            throw NoDescriptor(descriptor.string() + ": no application descriptor");
        throw BundleError(error.what());
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw BundleError(
            descriptor.string() + ": " + parsed.description() + " at byte " + std::to_string(parsed.offset));

    pugi::xml_node application = document.document_element();
    if (localName(application) != "application")
        throw BundleError(descriptor.string() + ": the root element is not <application>");
    pugi::xml_node content = child(child(application, "initialWindow"), "content");
    // child_value of an empty node is an empty string. So a missing content element and blank
    // content both fail the check below.
    std::string name = trimmed(content.child_value());
    if (!content || name.empty())
        throw BundleError(descriptor.string() + ": no initialWindow/content names the movie");

    fs::path relative(name);
    // Checking the path's text first rejects "..", absolute paths and root names before anything
    // touches the file system.
    bool climbs
        = std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    if (relative.is_absolute() || relative.has_root_name() || climbs)
        throw BundleError(descriptor.string() + ": content \"" + name + "\" leaves the bundle");

    std::error_code error;
    // weakly_canonical resolves symbolic links in the parts of the path that exist. The isWithin
    // check below therefore also catches a name whose links lead outside the root.
    fs::path root = fs::weakly_canonical(fs::absolute(directory), error);
    fs::path movie = error ? fs::path() : fs::weakly_canonical(root / relative, error);
    if (error)
        throw BundleError(descriptor.string() + ": content \"" + name + "\": " + error.message());
    if (!isWithin(movie, root))
        throw BundleError(descriptor.string() + ": content \"" + name + "\" leaves the bundle");
    // Both paths are returned canonical, with the movie known to lie under the root.
    return { root, movie };
}

} // namespace rt
