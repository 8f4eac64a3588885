#include "runtime/SharedObject.h"

#include "runtime/Errors.h"
#include "runtime/Player.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace rt {

namespace {

constexpr const char* kFormat = "quindorra-shared-object";

nlohmann::json encode(const Value& v)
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

Value decode(const nlohmann::json& j)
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
        return v.get<int32_t>();
    if (kind == "double") {
        std::string text = v.get<std::string>();
        double d = 0;
        if (text == "nan" || text == "-nan")
            return std::nan("");
        if (text == "inf" || text == "-inf")
            return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || p != text.data() + text.size())
            throw std::runtime_error("bad double " + text);
        return d;
    }
    if (kind == "string")
        return v.get<std::string>();
    throw std::runtime_error("unknown value kind " + kind);
}

void reportFlushFailure(const std::filesystem::path& file, const std::string& why)
{
    std::fprintf(stderr, "Error #2130: Unable to flush SharedObject. (%s: %s)\n", file.c_str(), why.c_str());
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

Value DynamicObject::getMember(std::string_view name)
{
    auto it = properties_.find(name);
    return it == properties_.end() ? Value() : it->second;
}

void DynamicObject::setMember(std::string_view name, const Value& value)
{
    properties_.insert_or_assign(std::string(name), value);
}

bool DynamicObject::hasMember(std::string_view name) const
{
    return properties_.count(name) > 0;
}

bool isSafeSharedObjectName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return name.find("..") == std::string::npos;
}

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const Value&, bool)
{
    return deref(Player::active()).storage().open(name);
}

SharedObject::SharedObject(std::filesystem::path file, bool writable)
    : file_(std::move(file))
    , writable_(writable)
{
}

Value SharedObject::flush(int)
{
    if (!writable_) {
        reportFlushFailure(file_, "an unreadable record is in the way and could not be set aside");
        return Value();
    }
    nlohmann::json record { { "format", kFormat }, { "version", 1 }, { "data", nlohmann::json::object() } };
    for (const auto& [name, value] : data_->properties())
        record["data"][name] = encode(value);
    std::string bytes = record.dump(2) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string temp = file_.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        reportFlushFailure(file_, std::strerror(errno));
        return Value();
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), file_.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        reportFlushFailure(file_, why);
        return Value();
    }
    // Make the rename itself durable.
    int dir = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "flushed";
}

std::filesystem::path LocalStorage::defaultDirectory()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quindorra";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quindorra";
    return std::filesystem::current_path() / "quindorra-data";
}

Ref<SharedObject> LocalStorage::open(const std::string& name)
{
    if (!isSafeSharedObjectName(name))
        throw ScriptError(2134, "Cannot create SharedObject: the name \"" + name + "\" is not allowed.");
    if (auto it = open_.find(name); it != open_.end())
        return it->second;

    std::filesystem::path file = directory_ / (name + ".json");
    bool writable = true;
    std::vector<std::pair<std::string, Value>> loaded;
    std::error_code statusError;
    auto status = std::filesystem::symlink_status(file, statusError);
    // Anything at that path that cannot be read as a record is set aside, never overwritten.
    if (std::filesystem::exists(status)
        || (statusError && statusError != std::errc::no_such_file_or_directory)) {
        try {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            if (!in || !(text << in.rdbuf()))
                throw std::runtime_error(std::strerror(errno));
            auto record = nlohmann::json::parse(text.str());
            if (record.value("format", "") != kFormat)
                throw std::runtime_error("not a shared object record");
            for (const auto& [key, value] : record.at("data").items())
                loaded.emplace_back(key, decode(value));
        } catch (const std::exception& e) {
            // Keep what we could not read for the player to recover; start afresh.
            loaded.clear();
            auto aside = file;
            aside += ".unreadable-" + std::to_string(std::time(nullptr));
            std::error_code ec;
            std::filesystem::rename(file, aside, ec);
            writable = !ec;
            std::fprintf(stderr, "Shared object %s could not be read (%s); %s\n", file.c_str(), e.what(),
                ec ? "it could not be moved aside and is left untouched"
                   : ("moved to " + aside.string()).c_str());
        }
    }
    auto object = make<SharedObject>(file, writable);
    for (auto& [key, value] : loaded)
        object->data_->setMember(key, value);
    open_[name] = object;
    return object;
}

} // namespace rt
