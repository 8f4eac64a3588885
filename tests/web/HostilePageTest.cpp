// Pages that once crashed the page engine or ran it out of time or memory,
// one file each in data/hostile-pages: each must end in a page or a
// refusal, never a signal. Each is drawn in a child process of its own, so
// that a crash fails its test instead of ending the suite.

#include "banner/PageBuilder.h"
#include "banner/ProcessLimits.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path kPages = std::filesystem::path(QUINDORRA_TEST_DATA) / "hostile-pages";

// Exit statuses of the child; a sanitizer's report exits with 1.
constexpr int kDrawn = 10;
constexpr int kRefused = 11;
constexpr int kUnlimited = 12;
constexpr unsigned kSecondsPerPage = 30;

std::vector<std::string> hostilePages()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kPages))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string describe(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    int code = WEXITSTATUS(status);
    return code == kDrawn    ? "drawn"
        : code == kRefused   ? "refused"
        : code == kUnlimited ? "its limits could not be set"
                             : "exit status " + std::to_string(code);
}

class PageCorpus : public testing::TestWithParam<std::string> { };

TEST_P(PageCorpus, EndsInAPageOrARefusal)
{
    std::string html = bytesOf(kPages / GetParam());
    ASSERT_FALSE(html.empty());
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Under the page program's own limits, which end a page that runs
        // away with the processor or (outside the sanitized builds) memory.
        web::FetchOptions options;
        if (!banner::limitThisProcess(options, ::getppid()))
            std::_Exit(kUnlimited);
        ::alarm(kSecondsPerPage);
        // Whatever the page names is missing, as on a server that has only the page.
        banner::Fetch nothing = [](const std::string&, size_t) { return std::optional<std::string>(); };
        auto page = banner::drawPage(html, "http://hostile.example/page.html", 960, 144, options, nothing);
        std::_Exit(page ? kDrawn : kRefused);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::string outcome = describe(status);
    EXPECT_TRUE(outcome == "drawn" || outcome == "refused") << GetParam() << ": " << outcome;
}

INSTANTIATE_TEST_SUITE_P(HostilePages, PageCorpus, testing::ValuesIn(hostilePages()),
    [](const testing::TestParamInfo<std::string>& info) {
        std::string name = info.param.substr(0, info.param.rfind('.'));
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return name;
    });

} // namespace
