#pragma once

// The platform's local shared object: named records that outlive the run.
// Each name is one file in the storage directory. `flush` replaces the file
// atomically, so a crash at any moment leaves the old record or the new one.

#include "diagnostics/Diagnostics.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FlushCalls.h"

#include <filesystem>
#include <map>

namespace rt {

// An object whose properties are made by writing them; one never written
// reads as undefined.
class DynamicObject : public Object {
public:
    std::string className() const override { return "Object"; }
    Value getMember(std::string_view name) override;
    void setMember(std::string_view name, const Value& value) override;
    bool hasMember(std::string_view name) const override;

    const std::map<std::string, Value, std::less<>>& properties() const { return properties_; }

private:
    std::map<std::string, Value, std::less<>> properties_;
};

class SharedObject : public EventDispatcher {
public:
    // The object for that name in the active player's storage; the same
    // object for the same name within a run.
    // A name that could leave the storage directory raises error 2134.
    static Ref<SharedObject> getLocal(
        const std::string& name, const Value& localPath = Null {}, bool secure = false);

    explicit SharedObject(std::filesystem::path file, FlushCalls calls = {});
    std::string className() const override { return "flash.net::SharedObject"; }

    const Ref<DynamicObject>& data() const { return data_; }

    // Writes the whole of `data`. Returns "flushed". When the storage cannot
    // be written, the previous file stays as it was, `data` keeps its values
    // and error 2130 is reported on standard error (once for a cause that
    // stays the same from flush to flush); the result is then undefined and
    // the running script goes on, so a full or read-only disk cannot freeze
    // the game. The next flush writes everything again.
    // A record written by a newer version of the game is never written over:
    // no flush of such an object writes.
    // When the file is a symbolic link, the link stays and the file it leads
    // to is replaced, atomically, in its own folder.
    Value flush(int minDiskSpace = 0);

    // For a record its owner cannot use: the file is moved aside as an
    // unreadable one is, `data` starts empty (a new object) and the next
    // flush writes a new record. `why` goes into the message on standard error.
    void setAside(const std::string& why);

private:
    friend class LocalStorage;
    std::filesystem::path file_;
    FlushCalls calls_;
    Value failedToFlush(const std::string& why);

    // Why flush may not write the file; empty while it may.
    std::string readOnlyBecause_;
    diag::RepeatedReport failures_; // of flushes: a game saves at every turn
    Ref<DynamicObject> data_ = make<DynamicObject>();
};

// The storage directory and the objects opened from it; their flushes make
// the directory if it is not there yet, and go through `calls`.
class LocalStorage {
public:
    explicit LocalStorage(std::filesystem::path directory, FlushCalls calls = {})
        : directory_(std::move(directory))
        , calls_(std::move(calls))
    {
    }
    const std::filesystem::path& directory() const { return directory_; }
    Ref<SharedObject> open(const std::string& name);

    // Where the game keeps its records: $XDG_DATA_HOME/quindorra, or
    // ~/.local/share/quindorra with the home folder from $HOME or else the
    // user database; failing both, ./quindorra-data, which it says on
    // standard error.
    static std::filesystem::path defaultDirectory();

private:
    std::filesystem::path directory_;
    FlushCalls calls_;
    std::map<std::string, Ref<SharedObject>> open_;
};

bool isSafeSharedObjectName(const std::string& name);

} // namespace rt
