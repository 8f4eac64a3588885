#pragma once

// The page programs (quindorra-banner, or stand-ins for it) this test
// process has started and not yet reaped: they are its only children.

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace harness {

inline std::vector<pid_t> pagePrograms()
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state;
        pid_t parent;
        rest >> state >> parent;
        if (parent == ::getpid())
            found.push_back(std::stoi(line.substr(0, line.find(' '))));
    }
    return found;
}

// Whether a process has ended: one left to another parent may stay a
// zombie until that parent reaps it.
inline bool processGone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Whether every page program has ended and been reaped within `limit` of real time.
inline bool pageProgramsEnd(std::chrono::milliseconds limit = std::chrono::seconds(3))
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pagePrograms().empty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace harness
