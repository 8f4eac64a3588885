// The page program's confinement on this machine's kernel: a stand-in that
// confines itself with the same code, then tries what a program taken over
// by a page would, is refused each time. A layer the kernel lacks is said
// in the output, not failed.

#include "tests/support/TempDir.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace {

// A TCP socket listening on a loopback port of its own.
struct Listener {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int port = 0;

    Listener()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 4) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd); }
};

std::map<std::string, std::string> runStandIn(const std::string& arguments)
{
    std::map<std::string, std::string> results;
    FILE* out = ::popen((std::string(QUINDORRA_CONFINED_STAND_IN) + " " + arguments).c_str(), "r");
    char line[256];
    while (out && std::fgets(line, sizeof line, out)) {
        std::string text(line);
        size_t space = text.find(' ');
        results[text.substr(0, space)] = text.substr(space + 1, text.find('\n') - space - 1);
    }
    if (out)
        ::pclose(out);
    return results;
}

struct Attempt {
    const char* name;
    const char* result; // "ok", or the error
    int landlock; // the Landlock version that refuses it; 0: the system call filter does
};

TEST(Confinement, AProgramTakenOverByAPageIsRefusedEverythingButItsWork)
{
    harness::TempDir home("quindorra-confined");
    std::ofstream(home.path / "id_ed25519") << "secret";
    Listener allowed, other;
    auto results = runStandIn((home.path / "id_ed25519").string() + " " + home.path.string() + " "
        + std::to_string(allowed.port) + " " + std::to_string(other.port));
    ASSERT_TRUE(results.count("landlock")) << "the stand-in could not confine itself";
    int version = std::stoi(results["landlock"]);

    const Attempt attempts[] = {
        { "read-font", "ok", 0 },
        { "read-elsewhere", "EACCES", 1 },
        { "list-elsewhere", "EACCES", 1 },
        { "write-existing", "EPERM", 0 },
        { "create", "EPERM", 0 },
        { "remove", "EPERM", 0 },
        { "fork", "EPERM", 0 },
        { "execute", "EPERM", 0 },
        { "connect-allowed", "ok", 0 },
        { "connect-other", "EACCES", 4 },
        { "bind", "EACCES", 4 },
        { "local-socket", "EPERM", 0 },
        { "signal-parent", "EPERM", 0 },
        { "trace-parent", "EPERM", 0 },
    };
    for (const Attempt& attempt : attempts) {
        if (attempt.landlock > version) {
            std::cout << "skipped " << attempt.name << ": this kernel offers Landlock " << version << ", not "
                      << attempt.landlock << "\n";
            continue;
        }
        EXPECT_EQ(results[attempt.name], attempt.result) << attempt.name;
    }
    EXPECT_TRUE(std::filesystem::exists(home.path / "id_ed25519"));
    EXPECT_FALSE(std::filesystem::exists(home.path / "new"));
}

} // namespace
