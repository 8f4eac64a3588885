// quindorra-banner: the page program. The game starts it for one page load
// with a socket as descriptor 3 and the game's process id as its argument;
// it reads the request, limits itself, fetches, lays out and draws the page,
// answers with the picture and the link areas, and exits. Whatever goes
// wrong, it exits without an answer: the game counts that as a failed load.

#include "web/PageBuilder.h"
#include "web/PageMessages.h"
#include "web/ProcessLimits.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSocket = 3;

bool readExactly(std::string& out, size_t size)
{
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::recv(kSocket, out.data() + done, size - done, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            return false;
        done += n > 0 ? size_t(n) : 0;
    }
    return true;
}

bool writeAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(kSocket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR)
            return false;
        done += n > 0 ? size_t(n) : 0;
    }
    return true;
}

int run(pid_t game)
{
    std::string header, body;
    if (!readExactly(header, 4) || web::messageLength(header.data()) > web::kMaxRequestBytes
        || !readExactly(body, web::messageLength(header.data())))
        return 1;
    auto request = web::decodeRequest(body);
    if (!request || !web::limitThisProcess(request->options, game))
        return 1;
    auto page = web::buildPage(*request);
    if (!page)
        return 1;
    return writeAll(web::encodePage(*page)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    int status = run(static_cast<pid_t>(std::atol(argv[1])));
    // Nothing left to tidy: the page's memory goes with the process.
    std::_Exit(status);
}
