#include "runtime/SharedObjectFile.h"

#include "swf/RegularFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::sharedobjectfile {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFormat = "quindorra-shared-object";
// A record nests three levels: the record, its data, one value.
constexpr int kMaxDepth = 3;
// A flush renames its temporary file moments after making it. One this old
// was left by a run that was killed, not by a flush still going on in a
// second window of the game.
constexpr time_t kStaleSeconds = 10 * 60;

nlohmann::json encodeValue(const Value& v)
{
    if (v.isUndefined())
        return { { "undefined", true } };
    if (v.isNull() || v.isObject()) // objects are not kept; they come back as null
        return { { "null", true } };
    if (v.isBoolean())
        return { { "bool", v.boolean() } };
    if (v.isInteger())
        return { { "int", v.integer() } };
    if (v.isDouble()) {
        // Shortest text that reads back to the same double, NaN and infinities included.
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.number());
        return { { "double", std::string(buf, p) } };
    }
    return { { "string", v.string() } };
}

Value decodeInt(const nlohmann::json& v)
{
    // Only a JSON integer that fits: casting 1e308 or 3e9 to 32 bits is undefined.
    if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(INT32_MAX))
        return int32_t(v.get<uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= INT32_MIN)
        return int32_t(v.get<int64_t>());
    throw std::runtime_error("an int that is no 32-bit integer");
}

Value decodeValue(const nlohmann::json& j)
{
    if (!j.is_object() || j.size() != 1)
        throw std::runtime_error("a value must be an object with one key");
    const std::string kind = j.begin().key();
    const nlohmann::json& v = j.begin().value();
    if (kind == "undefined")
        return Value();
    if (kind == "null")
        return Null {};
    if (kind == "bool")
        return v.get<bool>();
    if (kind == "int")
        return decodeInt(v);
    if (kind == "double") {
        std::string text = v.get<std::string>();
        double d = 0;
        if (text == "nan" || text == "-nan")
            return std::nan("");
        if (text == "inf" || text == "-inf")
            return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || p != text.data() + text.size())
            throw std::runtime_error("bad double " + text.substr(0, 40));
        return d;
    }
    if (kind == "string")
        return v.get<std::string>();
    throw std::runtime_error("unknown value kind " + kind.substr(0, 40));
}

nlohmann::json parse(const std::string& text)
{
    // Depth is checked as the parser goes: a file of brackets alone would
    // otherwise be built into a tree as deep as the file is long.
    return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth)
            throw std::runtime_error("nested deeper than a record");
        return true;
    });
}

constexpr const char* kTemporaryMark = ".tmp-";
// The most links followed from a record's name, as the kernel does for a path.
constexpr int kMaxLinks = 40;

std::string temporaryPrefix(const fs::path& file)
{
    // Appended in turn: GCC 12 sees a false overlap in "." + string at -O3.
    std::string prefix = ".";
    prefix += file.filename().string();
    prefix += kTemporaryMark;
    return prefix;
}

bool isTemporaryOf(const std::string& name, const std::string& prefix)
{
    // mkstemp's six letters and digits after the prefix.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
        return false;
    for (size_t k = prefix.size(); k < name.size(); ++k) {
        char c = name[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

Record read(const fs::path& file)
{
    std::string text = swf::readRegularFile(file, kMaxRecordBytes);
    if (text.empty())
        throw swf::FileError(file, "is empty");
    nlohmann::json record;
    try {
        record = parse(text);
        if (!record.is_object() || record.value("format", "") != kFormat)
            throw std::runtime_error("not a shared object record");
        const nlohmann::json& version = record.at("version");
        if (!version.is_number_unsigned() || version.get<uint64_t>() == 0)
            throw std::runtime_error("no record version");
        Record result { version.get<uint64_t>(), {} };
        if (result.version > kVersion)
            return result;
        for (const auto& [key, value] : record.at("data").items())
            result.data.emplace_back(key, decodeValue(value));
        return result;
    } catch (const std::exception& e) {
        throw swf::FileError(file, e.what());
    }
}

std::string encode(const std::map<std::string, Value, std::less<>>& properties)
{
    nlohmann::json record { { "format", kFormat }, { "version", kVersion },
        { "data", nlohmann::json::object() } };
    for (const auto& [name, value] : properties)
        record["data"][name] = encodeValue(value);
    return record.dump(2) + "\n";
}

std::optional<fs::path> moveAside(const fs::path& file)
{
    std::string base = file.string() + ".unreadable-" + std::to_string(std::time(nullptr));
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // Never over an earlier file set aside: each is a record someone may want back.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EINVAL) {
            // A file system that cannot rename without replacing: a link cannot replace either.
            if (::link(file.c_str(), aside.c_str()) == 0) {
                ::unlink(file.c_str());
                return aside;
            }
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

std::string temporaryPattern(const fs::path& file)
{
    return (file.parent_path() / (temporaryPrefix(file) + "XXXXXX")).string();
}

void removeStaleTemporaries(const fs::path& file)
{
    std::string prefix = temporaryPrefix(file);
    time_t now = std::time(nullptr);
    std::error_code ec;
    for (auto it = fs::directory_iterator(file.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        struct stat st { };
        if (!isTemporaryOf(path.filename().string(), prefix) || ::lstat(path.c_str(), &st) != 0
            || !S_ISREG(st.st_mode) || now - st.st_mtime < kStaleSeconds)
            continue;
        ::unlink(path.c_str());
    }
}

std::optional<fs::path> linkTarget(const fs::path& file)
{
    fs::path path = file;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st { };
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path; // a file, or nothing yet: a flush makes it
        std::error_code ec;
        fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            errno = ec.value();
            return std::nullopt;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    errno = ELOOP;
    return std::nullopt;
}

} // namespace rt::sharedobjectfile
