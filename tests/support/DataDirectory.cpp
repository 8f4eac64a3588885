/*
 * Gives a test its own data directory: the save record is read and written through the runtime's
 * LocalStorage, and its JSON file is checked for on disk. Writes to that file are counted with
 * inotify. recordWrites keeps the inotify descriptor and a running count between calls. Its first
 * call only sets up the watch, and later calls drain the events queued since.
 */
#include "DataDirectory.h"

#include "game/Rules.h"
#include "runtime/SharedObject.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace harness {

using Quindorra_fla::rules::save::kRecordName;

DataDirectory::~DataDirectory()
{
    // The descriptor exists only if recordWrites was ever called.
    if (watch_ >= 0)
        ::close(watch_);
}

rt::Value DataDirectory::saved(const std::string& field) const
{
    return rt::LocalStorage(folder_.path).open(kRecordName)->data()->getMember(field);
}

void DataDirectory::save(std::initializer_list<std::pair<const char*, rt::Value>> fields) const
{
    auto record = rt::LocalStorage(folder_.path).open(kRecordName);
    for (const auto& [name, value] : fields)
        record->data()->setMember(name, value);
    // flush puts the fields on disk, where hasSave and a fresh saved() look for them.
    record->flush();
}

bool DataDirectory::hasSave() const
{
    return std::filesystem::exists(folder_.path / (std::string(kRecordName) + ".json"));
}

int DataDirectory::recordWrites()
{
    // The first call opens a nonblocking watch for renames onto the folder and for writes closed
    // in it. It returns the count unchanged (0).
    if (watch_ < 0) {
        watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_ < 0 || ::inotify_add_watch(watch_, folder_.path.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
            throw std::runtime_error("cannot watch " + folder_.path.string());
        return writes_;
    }
    // The kernel queues the events as the calls happen, so whatever the game
    // has written by now is waiting here.
    const std::string file = std::string(kRecordName) + ".json";
    // The buffer is aligned so its bytes can be read as inotify_event. Each event header is
    // followed by event->len bytes of name, so the loop steps by header size plus len.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(watch_, buffer, sizeof buffer);
        // Once the queue is empty, the nonblocking read fails, which ends the drain.
        if (n <= 0)
            return writes_;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events for other files in the folder are skipped. Only the record's own file name
            // counts.
            if (event->len > 0 && file == event->name)
                ++writes_;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace harness
