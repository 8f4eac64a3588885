/*
 * Keeps named script records on disk. LocalStorage::open checks the name and returns either the
 * object already opened under it or a new SharedObject whose data is filled from the JSON record.
 * SharedObject::flush writes the whole of that data back through a temporary file, which it then
 * renames over the record or over the file the record's links lead to. A record that cannot be
 * read is moved aside by setAside, so the run starts empty. A record from a newer format sets
 * readOnlyBecause_, which stops every flush. Failed flushes go to failedToFlush, which reports
 * through failures_ and returns undefined; write, fsync and rename come from the FlushCalls given
 * to the storage.
 */
#include "runtime/SharedObject.h"

#include "diagnostics/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/Player.h"
#include "runtime/SharedObjectFile.h"
#include "swf/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

namespace file = sharedobjectfile;

// Loops because write may take fewer bytes than asked. A call interrupted by a signal (EINTR) is
// retried, while an error or a zero-byte write returns false so the loop cannot spin; for example,
// 10 bytes taken as 6 then 4 leave done at 10 and return true.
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
    // Rejected at once: the empty name, anything over 128 characters, and the two directory
    // entries "." and "..".
    if (name.empty() || name.size() > 128 || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    // Only letters, digits, '_', '-' and '.' get this far, so no '/' can appear; a ".." anywhere
    // inside, as in "a..b", is refused as well.
    return name.find("..") == std::string::npos;
}

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const Value&, bool)
{
    // Both extra arguments are ignored: every name lives in the active player's one storage
    // directory.
    return deref(Player::active()).storage().open(name);
}

SharedObject::SharedObject(std::filesystem::path file, FlushCalls calls)
    : file_(std::move(file))
    , calls_(std::move(calls))
{
}

Value SharedObject::flush(int)
{
    // A newer version's record, or one that could not be moved aside, is never written; the reason
    // set by open or setAside becomes the reported error.
    if (!readOnlyBecause_.empty())
        return failedToFlush(readOnlyBecause_);
    std::string bytes = file::encode(data_->properties());

    std::error_code ec;
    // Done on every flush, so a storage directory removed during the run is made again; an
    // existing directory is not an error.
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec)
        return failedToFlush("cannot create " + file_.parent_path().string() + ": " + ec.message());
    // A save that is a symbolic link stays one: the record goes where it leads.
    std::optional<std::filesystem::path> target = file::linkTarget(file_);
    if (!target)
        return failedToFlush(std::strerror(errno));
    std::string temp = file::temporaryPattern(*target);
    // mkstemp fills in the X's in place, so temp then holds the real name used by rename and
    // unlink. The file lies in the target's own folder, so the rename stays on one file system.
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failedToFlush(std::strerror(errno));
    // The file replaced keeps its permissions: a link's target may be shared on purpose.
    if (struct stat st { }; ::stat(target->c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    bool ok = writeAll(calls_, fd, bytes) && calls_.fsync(fd) == 0;
    // close runs even after a failed write or fsync, and its own failure also fails the flush,
    // since some file systems report write errors only at close.
    ok = (::close(fd) == 0) && ok;
    // On any failure the temporary is removed and the old record stays as it was; errno is
    // captured before unlink can change it.
    if (!ok || calls_.rename(temp.c_str(), target->c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return failedToFlush(why);
    }
    // Make the rename itself durable.
    int dir = ::open(target->parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        calls_.fsync(dir);
        ::close(dir);
    }
    failures_.cleared();
    return "flushed";
}

Value SharedObject::failedToFlush(const std::string& why)
{
    // Every failed flush passes through here. The message names the object's own path, not a link
    // target, and the script gets undefined.
    failures_.report("Error #2130: Unable to flush SharedObject. (" + file_.string() + ": " + why + ")");
    return Value();
}

std::filesystem::path LocalStorage::defaultDirectory()
{
    // XDG_DATA_HOME is used only when it holds an absolute path; an empty or relative value falls
    // through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quindorra";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // A session started without a login environment (a service, `env -i`) still has a user.
        const passwd* user = ::getpwuid(::getuid());
        // A user entry with no home folder, or a relative one, counts as none.
        home = user && user->pw_dir && *user->pw_dir == '/' ? user->pw_dir : nullptr;
    }
    if (home)
        return std::filesystem::path(home) / ".local/share/quindorra";
    // Relative to the working directory at call time, and reported so the player can find the
    // saves.
    std::filesystem::path here = std::filesystem::current_path() / "quindorra-data";
    diag::report("no home folder (HOME and XDG_DATA_HOME are unset, and the user has none); the game saves in "
        + here.string());
    return here;
}

void SharedObject::setAside(const std::string& why)
{
    // data_ is replaced even when the file stays in place, so the object always continues empty.
    data_ = make<DynamicObject>();
    std::error_code ec;
    // A record this run may not write (a newer version's) is not moved either.
    if (!readOnlyBecause_.empty() || !std::filesystem::exists(std::filesystem::symlink_status(file_, ec)))
        return;
    // Kept for the player to recover; the game starts afresh.
    if (auto aside = file::moveAside(file_)) {
        diag::report("shared object " + file_.string() + ": " + why + "; moved to " + aside->string());
        return;
    }
    // errno is read at once, before the reports can change it. readOnlyBecause_ then keeps every
    // later flush from writing over the file that was left in place.
    std::string error = std::strerror(errno);
    readOnlyBecause_ = "a record that could not be used is in the way and could not be set aside";
    diag::report("shared object " + file_.string() + ": " + why + "; it could not be moved aside (" + error
        + ") and is left untouched");
}

Ref<SharedObject> LocalStorage::open(const std::string& name)
{
    // Checked before the cache lookup, so an unsafe name always throws.
    if (!isSafeSharedObjectName(name))
        throw ScriptError(2134, "Cannot create SharedObject: the name \"" + name + "\" is not allowed.");
    // A name already opened returns the same object, so repeated getLocal calls share one data
    // object and the file is read only once per run.
    if (auto it = open_.find(name); it != open_.end())
        return it->second;

    std::filesystem::path path = directory_ / (name + ".json");
    // Leftover temporaries are cleared beside the file a flush would write, which for a link is in
    // the target's folder; a link that cannot be followed falls back to the path itself.
    file::removeStaleTemporaries(file::linkTarget(path).value_or(path));
    auto object = make<SharedObject>(path, calls_);
    try {
        file::Record record = file::read(path);
        // read returns no data for a newer record, so the loop below adds nothing: the object
        // starts empty and cannot flush.
        if (record.version > file::kVersion) {
            object->readOnlyBecause_
                = "the record was written by a newer version of the game and is kept as it is";
            diag::report("shared object " + path.string() + " was written by a newer version of the game (record version "
                + std::to_string(record.version) + "); this run starts afresh and saves nothing");
        }
        for (auto& [key, value] : record.data)
            object->data_->setMember(key, value);
    } catch (const swf::FileError& e) {
        // Anything at that path that cannot be read as a record is set aside,
        // never overwritten; where nothing is, the record is simply new.
        if (e.code() != ENOENT)
            object->setAside("could not be read: " + e.reason());
    }
    // Cached even after a failed read, so later opens get the same object, read-only state
    // included.
    open_[name] = object;
    return object;
}

} // namespace rt
