// quindorra-banner: the page program. The game starts it for one page load
// with a socket as descriptor 3 and the game's process id as its argument;
// it reads the request, limits and confines itself, fetches, lays out and
// draws the page, answers with the picture and the link areas, and exits.
// Whatever goes wrong, it exits without an answer, and its exit status
// (PageMessages.h) tells the game why.

#include "banner/Confinement.h"
#include "banner/PageBuilder.h"
#include "banner/ProcessLimits.h"
#include "diagnostics/Diagnostics.h"
#include "web/messages/PageMessages.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

namespace {

constexpr int kSocket = 3;

std::optional<web::PageRequest> readRequest()
{
    web::MessageReader reader(web::kMaxRequestBytes);
    char buffer[1 << 16];
    while (reader.state() == web::MessageReader::State::Incomplete) {
        ssize_t n = ::recv(kSocket, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            return std::nullopt;
        if (n > 0)
            reader.add(std::string_view(buffer, size_t(n)));
    }
    if (reader.state() != web::MessageReader::State::Complete)
        return std::nullopt;
    return web::decodeRequest(reader.body());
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

web::PageProgramExit run(pid_t game)
{
    using web::PageProgramExit;
    auto request = readRequest();
    if (!request || !banner::limitThisProcess(request->options, game))
        return PageProgramExit::BadRequest;
    auto layers = banner::confineThisProcess(banner::confinementRulesFor(*request));
    // Standard error is open only when the game is being debugged.
    diag::debug(layers ? "confined: " + banner::describe(*layers) : "cannot confine itself, loads nothing");
    if (!layers)
        return PageProgramExit::NotConfined;
    PageProgramExit failure = PageProgramExit::FetchFailed;
    auto page = banner::buildPage(*request, &failure);
    if (!page)
        return failure;
    return writeAll(web::encodePage(*page)) ? PageProgramExit::Drawn : PageProgramExit::AnswerNotSent;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    diag::setProgramName("quindorra-banner");
    web::PageProgramExit status;
    try {
        status = run(static_cast<pid_t>(std::atol(argv[1])));
    } catch (const std::bad_alloc&) {
        // The address space limit, reached by the page.
        status = web::PageProgramExit::RefusedByLimit;
    }
    // Nothing left to tidy: the page's memory goes with the process.
    std::_Exit(static_cast<int>(status));
}
