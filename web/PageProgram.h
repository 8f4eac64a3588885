#pragma once

// One run of the page program (quindorra-banner) for one load, seen from
// the game. The program gets one end of a socket pair as its descriptor 3
// and nothing else of the game's: its standard input and output are
// /dev/null, and so is its standard error unless QUINDORRA_DEBUG is set.
// Ending it never waits for it: it is killed, and reaped later without
// blocking.

#include <sys/types.h>

#include <string>

namespace web {

class PageProgram {
public:
    // Starts `program`; check `running()`.
    explicit PageProgram(const std::string& program);
    // Kills the program and reaps it if it has already gone.
    ~PageProgram();
    PageProgram(const PageProgram&) = delete;
    PageProgram& operator=(const PageProgram&) = delete;

    bool running() const { return pid_ > 0; }
    // The game's end of the socket: non-blocking, closed with the program.
    int socket() const { return socket_; }

private:
    pid_t pid_ = -1;
    int socket_ = -1;
};

} // namespace web
