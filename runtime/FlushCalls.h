#pragma once

// The file system calls by which a shared object's flush makes its record
// durable: the temporary file written and synced, renamed over the record,
// and the folder synced so that the rename itself survives a power cut.
// The real calls by default; a test puts its own in to see their order or
// to make one of them fail.

#include <cstdio>
#include <functional>
#include <sys/types.h>
#include <unistd.h>

namespace rt {

struct FlushCalls {
    std::function<ssize_t(int fd, const void* bytes, size_t size)> write = ::write;
    // Both the temporary file's and the folder's.
    std::function<int(int fd)> fsync = ::fsync;
    std::function<int(const char* from, const char* to)> rename = ::rename;
};

} // namespace rt
