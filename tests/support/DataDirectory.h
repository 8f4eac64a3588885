#pragma once

// A data directory of the game's own for one test, removed again at its end,
// and the save record "vormo_Quindorra" in it as the next run would find it.

#include "TempDir.h"

#include "runtime/Value.h"

#include <filesystem>
#include <initializer_list>
#include <utility>

namespace harness {

class DataDirectory {
public:
    DataDirectory() = default;
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    const std::filesystem::path& path() const { return folder_.path; }

    // The save record as the next run would read it from disk.
    rt::Value saved(const std::string& field) const;
    void save(std::initializer_list<std::pair<const char*, rt::Value>> fields) const;
    bool hasSave() const;

    // How many times the record's file has been written since the first
    // call, counted by the kernel as each write lands (a rename onto the file
    // or a write closing it), so two writes never look like none. The first
    // call starts the count: make it before what the test watches.
    int recordWrites();

private:
    TempDir folder_ { "quindorra-data" };
    int watch_ = -1;
    int writes_ = 0;
};

} // namespace harness
