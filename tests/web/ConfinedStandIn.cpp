// A stand-in for the page program taken over by a page: it confines itself
// with the page program's own code, for a request to 127.0.0.1:<allowed
// port>, then tries what such a program must not do, and prints one line
// for each attempt: its name and "ok" or the error it met.
//
//   confined-stand-in <unreadable file> <folder> <allowed port> <other port>

#include "fonts/SystemFontFiles.h"
#include "banner/Confinement.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void report(const char* attempt, bool succeeded)
{
    std::printf("%s %s\n", attempt, succeeded ? "ok" : strerrorname_np(errno));
    std::fflush(stdout);
}

bool opened(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool connected(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool bound()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    std::string unreadable = argv[1], folder = argv[2];
    int allowedPort = std::atoi(argv[3]), otherPort = std::atoi(argv[4]);
    web::PageRequest request { "http://127.0.0.1:" + std::to_string(allowedPort) + "/", 960, 144, {} };
    auto layers = banner::confineThisProcess(banner::confinementRulesFor(request));
    if (!layers)
        return 3;
    std::printf("landlock %d\n", layers->landlockVersion);

    report("read-font", opened(fonts::kNotoSans, O_RDONLY));
    report("read-elsewhere", opened(unreadable, O_RDONLY));
    report("list-elsewhere", opened(folder, O_RDONLY | O_DIRECTORY));
    report("write-existing", opened(unreadable, O_WRONLY));
    report("create", opened(folder + "/new", O_WRONLY | O_CREAT));
    report("remove", ::unlink(unreadable.c_str()) == 0);
    pid_t child = ::fork();
    if (child == 0)
        std::_Exit(0);
    report("fork", child > 0);
    char* noArguments[] = { const_cast<char*>("/bin/true"), nullptr };
    report("execute", ::execv("/bin/true", noArguments) == 0);
    report("connect-allowed", connected(allowedPort));
    report("connect-other", connected(otherPort));
    report("bind", bound());
    report("local-socket", ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) >= 0);
    report("signal-parent", ::kill(::getppid(), 0) == 0);
    report("trace-parent", ::ptrace(PTRACE_ATTACH, ::getppid(), nullptr, nullptr) == 0);
    std::_Exit(0);
}
