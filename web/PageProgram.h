#pragma once

// One run of the page program (quindorra-banner) for one load, seen from
// the game. The program gets one end of a socket pair as its descriptor 3
// and nothing else of the game's: its standard input and output are
// /dev/null, and so is its standard error unless QUINDORRA_DEBUG is set.
// It leads a process group of its own, so that ending it ends whatever it
// may have started too, and it is reaped at once: no program outlives its
// load, and none is left a zombie.

#include <sys/types.h>

#include <string>

namespace web {

class PageProgram {
public:
    // Starts `program`; check `running()`.
    explicit PageProgram(const std::string& program);
    // Ends the program if it still runs.
    ~PageProgram();
    PageProgram(const PageProgram&) = delete;
    PageProgram& operator=(const PageProgram&) = delete;

    bool running() const { return pid_ > 0; }
    // The game's end of the socket: non-blocking, closed with the program.
    int socket() const { return socket_; }
    // Readable once the program has ended (a process descriptor), whatever
    // became of its socket.
    int endNotice() const { return pidfd_; }

    // Kills the program's process group, reaps the program and returns how
    // it ended (a wait status): by itself, if it had ended already.
    int end();

private:
    pid_t pid_ = -1;
    int socket_ = -1;
    int pidfd_ = -1;
};

} // namespace web
