// The page program seen from the game: each load runs in a process of its
// own, whose answer is posted between frames; a newer load, the page going
// away or a limit ends the process, and the game waits for none of it.

#include "LoopbackServer.h"
#include "PagePrograms.h"
#include "PostedWork.h"

#include "web/Engine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace std::chrono_literals;
using harness::LoopbackServer;
using harness::posterTo;
using harness::runPosted;
using harness::runPostedUntil;

const char* kPage = R"(<body style="margin:0;background:#00ff00">
<a style="display:block;height:20px" href="other.html">a link</a></body>)";

struct ProgramFixture {
    LoopbackServer server;
    rt::PostQueue posted; // before the page: the page may post until it is gone
    web::FetchOptions options;
    std::string program = QUINDORRA_BANNER_PROGRAM;
    std::unique_ptr<web::Engine> engine;
    int loads = 0;
    std::unique_ptr<rt::host::WebPage> page;
    std::atomic<bool> release = false; // lets a held answer go

    ProgramFixture()
    {
        server.page("/page.html", kPage);
        server.handle("/held.html", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 500 && !release; ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("<p>held</p>", "text/html");
        });
    }
    ~ProgramFixture() { release = true; }

    void create()
    {
        engine = std::make_unique<web::Engine>(program, options);
        page = engine->createPage(posterTo(posted), [this] { ++loads; });
    }
    bool loaded(int count)
    {
        return runPostedUntil(
            posted, [&] { return loads >= count; }, 10s);
    }
    void load(const std::string& path) { page->load(server.url(path), 200, 50); }
    bool held()
    {
        return runPostedUntil(
            posted, [&] { return server.hits("/held.html") >= 1; }, 10s);
    }
};

TEST(PageProgram, LoadsInAProcessOfItsOwnThatEndsWithItsAnswer)
{
    ProgramFixture f;
    f.create();
    f.load("/page.html");
    EXPECT_EQ(f.loads, 0);
    EXPECT_EQ(f.page->shown(), nullptr);
    ASSERT_TRUE(f.loaded(1));
    const rt::host::PageImage* shown = f.page->shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 200);
    EXPECT_EQ(shown->height, 50);
    EXPECT_EQ(shown->pixels[40 * 200 + 5] & 0xffffff, 0x00ff00u);
    EXPECT_EQ(shown->linkAt(5, 10), f.server.url("/other.html"));
    EXPECT_TRUE(harness::pageProgramsEnd());
}

TEST(PageProgram, ANewerLoadEndsTheProgramOfTheOlderOne)
{
    ProgramFixture f;
    f.create();
    f.load("/held.html");
    ASSERT_TRUE(f.held());
    f.load("/page.html");
    ASSERT_TRUE(f.loaded(1));
    EXPECT_EQ(f.page->shown()->linkAt(5, 10), f.server.url("/other.html"));
    f.release = true;
    EXPECT_TRUE(harness::pageProgramsEnd());
    runPostedUntil(
        f.posted, [] { return false; }, 200ms);
    EXPECT_EQ(f.loads, 1);
}

TEST(PageProgram, GoingAwayMidLoadWaitsForNothingAndEndsTheProgram)
{
    ProgramFixture f;
    f.create();
    f.load("/held.html");
    ASSERT_TRUE(f.held());
    auto start = std::chrono::steady_clock::now();
    f.page.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(harness::pagePrograms().empty()) << "ended and reaped before the page is gone";
    runPosted(f.posted);
    EXPECT_EQ(f.loads, 0);
}

TEST(PageProgram, AnAnswerPostedToAPageGoneSinceDoesNothing)
{
    ProgramFixture f;
    f.create();
    f.load("/page.html");
    auto end = std::chrono::steady_clock::now() + 10s;
    while (f.posted.empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(2ms);
    ASSERT_FALSE(f.posted.empty());
    f.page.reset();
    runPosted(f.posted);
    EXPECT_EQ(f.loads, 0);
}

TEST(PageProgram, KeepsNoneOfTheGamesDescriptors)
{
    ProgramFixture f;
    int devNull = ::open("/dev/null", O_RDONLY); // without close-on-exec
    int game = ::fcntl(devNull, F_DUPFD, 200);
    ::close(devNull);
    f.create();
    f.load("/held.html");
    ASSERT_TRUE(f.held());
    auto programs = harness::pagePrograms();
    ASSERT_EQ(programs.size(), 1u);
    std::string fds = "/proc/" + std::to_string(programs[0]) + "/fd/";
    EXPECT_FALSE(std::filesystem::exists(fds + std::to_string(game)));
    EXPECT_EQ(std::filesystem::read_symlink(fds + "0"), "/dev/null");
    EXPECT_EQ(std::filesystem::read_symlink(fds + "1"), "/dev/null");
    EXPECT_TRUE(std::filesystem::exists(fds + "3"));
    ::close(game);
}

// Stand-ins for the page program that misbehave, as a program taken over
// by a page might: the game must fail the load, end the program and go on.
struct StandIn {
    const char* name;
    const char* script; // sh, run with the socket as descriptor 3
};

void PrintTo(const StandIn& s, std::ostream* os)
{
    *os << s.name;
}

class MisbehavingProgram : public testing::TestWithParam<StandIn> { };

// Writes a stand-in running `script` into `dir` and makes `f` use it.
void useStandIn(ProgramFixture& f, const std::filesystem::path& dir, const std::string& script)
{
    std::filesystem::create_directories(dir);
    f.program = (dir / "program").string();
    std::ofstream(f.program) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(f.program, std::filesystem::perms::owner_all);
}

TEST_P(MisbehavingProgram, FailsTheLoadAndIsEnded)
{
    auto dir = std::filesystem::temp_directory_path()
        / ("quindorra-standin-" + std::to_string(::getpid()) + GetParam().name);
    ProgramFixture f;
    useStandIn(f, dir, GetParam().script);
    f.options.loadTimeout = 300ms;
    f.create();
    f.load("/page.html");
    runPostedUntil(
        f.posted, [] { return false; }, 1s);
    EXPECT_EQ(f.loads, 0);
    EXPECT_EQ(f.page->shown(), nullptr);
    EXPECT_TRUE(harness::pageProgramsEnd());
    f.page.reset();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Answers, MisbehavingProgram,
    testing::Values(StandIn { "NeverAnswers", "exec sleep 30" }, StandIn { "Dies", "exit 3" },
        StandIn { "ClaimsAHugeAnswer", "printf '\\377\\377\\377\\177' >&3; exec sleep 30" },
        StandIn { "AnswersGarbage", "head -c 4 <&3 >/dev/null; printf '\\010\\000\\000\\000garbage!' >&3" },
        StandIn { "CutsItsAnswerShort", "printf '\\000\\001\\000\\000abc' >&3" }),
    [](const testing::TestParamInfo<StandIn>& info) { return info.param.name; });

// An answer is refused as soon as it is wrong, not when the load's time is
// up: a claim of more than a page's worth at its header, a byte past its end.
TEST(PageProgram, AnAnswerIsRefusedAsSoonAsItIsWrong)
{
    // A 200x50 page without links: its length, its size, its pixels, no links.
    const std::string page = "printf '\\130\\234\\000\\000\\310\\000\\000\\000\\000\\000\\000\\000"
                             "\\062\\000\\000\\000\\000\\000\\000\\000' >&3; head -c 40000 /dev/zero >&3; "
                             "printf '\\000\\000\\000\\000\\000\\000\\000\\000";
    const StandIn cases[] = {
        { "AWholePage", "" },
        { "APageAndAByteMore", "x" },
        { "ClaimsFourGigabytesAndKeepsWriting", "" },
    };
    for (const StandIn& c : cases) {
        ProgramFixture f;
        bool huge = std::string(c.name).starts_with("Claims");
        std::string script = huge ? "printf '\\377\\377\\377\\377' >&3; head -c 67108864 /dev/zero >&3; exec sleep 60"
                                  : page + c.script + "' >&3";
        useStandIn(f, std::filesystem::temp_directory_path() / ("quindorra-answer-" + std::to_string(::getpid()) + c.name), script);
        f.options.loadTimeout = 60s;
        f.create();
        f.load("/page.html");
        bool whole = std::string(c.name) == "AWholePage";
        EXPECT_EQ(runPostedUntil(f.posted, [&] { return f.loads > 0; }, whole ? 10s : 1s), whole) << c.name;
        EXPECT_TRUE(harness::pageProgramsEnd(5s)) << c.name; // long before the load's time is up
        f.page.reset();
        std::filesystem::remove_all(std::filesystem::path(f.program).parent_path());
    }
}

// A program that leaves a process of its own behind, holding its socket,
// has not hung the load until its time is up, nor left that process running.
TEST(PageProgram, WhatTheProgramStartedEndsWithIt)
{
    auto dir = std::filesystem::temp_directory_path() / ("quindorra-forks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ProgramFixture f;
    f.program = (dir / "program").string();
    std::ofstream(f.program) << "#!/bin/sh\nsleep 60 &\necho $! > " << (dir / "left").string() << "\nexit 0\n";
    std::filesystem::permissions(f.program, std::filesystem::perms::owner_all);
    f.options.loadTimeout = 60s;
    f.create();
    f.load("/page.html");
    auto leftBehind = [&] {
        pid_t pid = 0;
        std::ifstream(dir / "left") >> pid;
        return pid;
    };
    ASSERT_TRUE(runPostedUntil(f.posted, [&] { return leftBehind() > 0; }, 10s));
    // Long before the load's time is up, with the page still there.
    EXPECT_TRUE(runPostedUntil(f.posted, [&] { return harness::processGone(leftBehind()); }, 10s));
    EXPECT_TRUE(harness::pageProgramsEnd());
    std::filesystem::remove_all(dir);
}

// Names are looked up inside the confined program: its files, and a thread.
TEST(PageProgram, LoadsAPageNamedByItsHost)
{
    ProgramFixture f;
    f.create();
    f.page->load("http://localhost:" + std::to_string(f.server.port()) + "/page.html", 200, 50);
    ASSERT_TRUE(f.loaded(1));
    EXPECT_EQ(f.page->shown()->pixels[40 * 200 + 5] & 0xffffff, 0x00ff00u);
}

// Standard error, into a file while it lives: what the page's thread and
// the page program write there, read as it comes.
struct StandardErrorInFile {
    std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("quindorra-stderr-" + std::to_string(::getpid()));
    int saved = ::dup(STDERR_FILENO);

    StandardErrorInFile()
    {
        std::fflush(stderr);
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorInFile()
    {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        std::filesystem::remove(file);
    }
    std::string text() const
    {
        std::ifstream in(file);
        return { std::istreambuf_iterator<char>(in), {} };
    }
};

// Under QUINDORRA_DEBUG a failed load says why, in the page program's own
// words where it has them, and the page program says how it is confined.
TEST(PageProgram, UnderDebugALoadSaysWhyItFailedAndHowTheProgramIsConfined)
{
    struct Case {
        const char* name;
        const char* path;
        const char* standIn; // a script in the program's place; none: the page program
        const char* said;
    };
    const Case cases[] = {
        { "a page the server does not have", "/missing.html", nullptr, "web view: the page could not be fetched" },
        { "a page over the element limit", "/crowded.html", nullptr, "web view: the page was refused by a limit" },
        { "a program that crashes", "/page.html", "kill -SEGV $$",
            "web view: the page program was killed by signal 11" },
        { "a page that loads", "/page.html", nullptr,
            "quindorra-banner: confined: no new privileges, system call filter" },
    };
    setenv("QUINDORRA_DEBUG", "1", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFixture f;
        f.server.handle(
            "/missing.html", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        std::string crowded;
        for (size_t i = 0; i <= f.options.maxElements; ++i)
            crowded += "<b>x</b>";
        f.server.page("/crowded.html", crowded);
        auto dir = std::filesystem::temp_directory_path() / ("quindorra-debug-" + std::to_string(::getpid()));
        if (c.standIn)
            useStandIn(f, dir, c.standIn);
        std::string said;
        {
            StandardErrorInFile standardError;
            f.create();
            f.load(c.path);
            runPostedUntil(
                f.posted, [&] { return standardError.text().find(c.said) != std::string::npos; }, 10s);
            f.page.reset();
            said = standardError.text();
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        std::filesystem::remove_all(dir);
    }
    unsetenv("QUINDORRA_DEBUG");
}

// Without its system call filter the page program fails closed: it reads
// nothing from the network, and the load fails, saying why.
TEST(PageProgram, APageProgramThatCannotFilterItsSystemCallsLoadsNothing)
{
    ProgramFixture f;
    auto dir = std::filesystem::temp_directory_path() / ("quindorra-unfiltered-" + std::to_string(::getpid()));
    useStandIn(f, dir,
        std::string("exec ") + QUINDORRA_WITHOUT_SYSTEM_CALL_FILTERS + " " + QUINDORRA_BANNER_PROGRAM + " \"$@\"");
    const char* said = "web view: the page program could not confine itself";
    setenv("QUINDORRA_DEBUG", "1", 1);
    std::string written;
    {
        StandardErrorInFile standardError;
        f.create();
        f.load("/page.html");
        runPostedUntil(
            f.posted, [&] { return standardError.text().find(said) != std::string::npos; }, 10s);
        f.page.reset();
        written = standardError.text();
    }
    unsetenv("QUINDORRA_DEBUG");
    EXPECT_NE(written.find(said), std::string::npos) << written;
    EXPECT_EQ(f.loads, 0);
    EXPECT_EQ(f.server.hits("/page.html"), 0);
    std::filesystem::remove_all(dir);
}

TEST(PageProgram, AMissingProgramLoadsNothing)
{
    ProgramFixture f;
    f.program = "/nonexistent/quindorra-banner";
    f.create();
    f.load("/page.html");
    runPostedUntil(
        f.posted, [] { return false; }, 200ms);
    EXPECT_EQ(f.loads, 0);
    EXPECT_EQ(f.server.hits("/page.html"), 0);
}

} // namespace
