#include "runtime/SharedObject.h"

#include "runtime/Errors.h"
#include "runtime/Player.h"
#include "runtime/SharedObjectFile.h"
#include "swf/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rt {

namespace {

namespace file = sharedobjectfile;

void reportFlushFailure(const std::filesystem::path& file, const std::string& why)
{
    std::fprintf(stderr, "Error #2130: Unable to flush SharedObject. (%s: %s)\n", file.c_str(), why.c_str());
}

bool writeAll(const FlushCalls& calls, int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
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

SharedObject::SharedObject(std::filesystem::path file, FlushCalls calls)
    : file_(std::move(file))
    , calls_(std::move(calls))
{
}

Value SharedObject::flush(int)
{
    if (!readOnlyBecause_.empty()) {
        reportFlushFailure(file_, readOnlyBecause_);
        return Value();
    }
    std::string bytes = file::encode(data_->properties());

    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string temp = file_.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        reportFlushFailure(file_, std::strerror(errno));
        return Value();
    }
    bool ok = writeAll(calls_, fd, bytes) && calls_.fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || calls_.rename(temp.c_str(), file_.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        reportFlushFailure(file_, why);
        return Value();
    }
    // Make the rename itself durable.
    int dir = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        calls_.fsync(dir);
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

void SharedObject::setAside(const std::string& why)
{
    data_ = make<DynamicObject>();
    std::error_code ec;
    // A record this run may not write (a newer version's) is not moved either.
    if (!readOnlyBecause_.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file_, ec)))
        return;
    // Kept for the player to recover; the game starts afresh.
    if (auto aside = file::moveAside(file_)) {
        std::fprintf(
            stderr, "Shared object %s: %s; moved to %s\n", file_.c_str(), why.c_str(), aside->c_str());
        return;
    }
    std::string error = std::strerror(errno);
    readOnlyBecause_ = "a record that could not be used is in the way and could not be set aside";
    std::fprintf(stderr, "Shared object %s: %s; it could not be moved aside (%s) and is left untouched\n",
        file_.c_str(), why.c_str(), error.c_str());
}

Ref<SharedObject> LocalStorage::open(const std::string& name)
{
    if (!isSafeSharedObjectName(name))
        throw ScriptError(2134, "Cannot create SharedObject: the name \"" + name + "\" is not allowed.");
    if (auto it = open_.find(name); it != open_.end())
        return it->second;

    std::filesystem::path path = directory_ / (name + ".json");
    file::removeStaleTemporaries(path);
    auto object = make<SharedObject>(path, calls_);
    try {
        file::Record record = file::read(path);
        if (record.version > file::kVersion) {
            object->readOnlyBecause_
                = "the record was written by a newer version of the game and is kept as it is";
            std::fprintf(stderr,
                "Shared object %s was written by a newer version of the game (record version %llu); "
                "this run starts afresh and saves nothing\n",
                path.c_str(), static_cast<unsigned long long>(record.version));
        }
        for (auto& [key, value] : record.data)
            object->data_->setMember(key, value);
    } catch (const swf::FileError& e) {
        // Anything at that path that cannot be read as a record is set aside,
        // never overwritten; where nothing is, the record is simply new.
        if (e.code() != ENOENT)
            object->setAside("could not be read: " + e.reason());
    }
    open_[name] = object;
    return object;
}

} // namespace rt
