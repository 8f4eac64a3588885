#include "runtime/SharedObject.h"
#include "runtime/Errors.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using harness::TempDir;

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A field of the record as a new run reads it from `folder`.
rt::Value reread(const fs::path& folder, const char* field)
{
    return rt::LocalStorage(folder).open("vormo_Quindorra")->data()->getMember(field);
}

TEST(SharedObject, ValuesKeepTheirKindAcrossAReopen)
{
    TempDir dir;
    {
        rt::LocalStorage storage(dir.path);
        auto so = storage.open("vormo_Quindorra");
        EXPECT_EQ(storage.open("vormo_Quindorra"), so) << "one object per name";
        auto& data = *so->data();
        data.setMember("maxScore", -1);
        data.setMember("Score", 5.0);
        data.setMember("third", 0.1);
        data.setMember("nan", NAN);
        data.setMember("text", "Нет \"quoted\"\n");
        data.setMember("flag", false);
        data.setMember("none", rt::Null {});
        EXPECT_TRUE(so->flush(0).isString());
    }
    rt::LocalStorage storage(dir.path);
    auto& data = *storage.open("vormo_Quindorra")->data();
    EXPECT_TRUE(data.getMember("maxScore").isInteger());
    EXPECT_EQ(data.getMember("maxScore").integer(), -1);
    EXPECT_TRUE(data.getMember("Score").isDouble());
    EXPECT_EQ(data.getMember("Score").number(), 5.0);
    EXPECT_EQ(data.getMember("third").number(), 0.1);
    EXPECT_TRUE(std::isnan(data.getMember("nan").number()));
    EXPECT_EQ(data.getMember("text").string(), "Нет \"quoted\"\n");
    EXPECT_TRUE(data.getMember("flag").isBoolean());
    EXPECT_TRUE(data.getMember("none").isNull());
    EXPECT_TRUE(data.getMember("Faza").isUndefined()) << "never written";
}

TEST(SharedObject, NamesThatCouldLeaveTheDirectoryAreRefused)
{
    TempDir dir;
    rt::LocalStorage storage(dir.path);
    for (const char* name : { "", ".", "..", "../x", "a/b", "/etc/passwd", "x y", "a..b", "ok\n" }) {
        SCOPED_TRACE(name);
        EXPECT_THROW(storage.open(name), rt::ScriptError);
    }
    EXPECT_NO_THROW(storage.open("vormo_Quindorra"));
}

std::vector<fs::path> setAside(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("vormo_Quindorra.json.unreadable-"))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string record(const std::string& data, int version = 1)
{
    return R"({"format": "quindorra-shared-object", "version": )" + std::to_string(version) + R"(, "data": )"
        + data + "}";
}

// Whatever is found where the save should be, opening it neither waits nor
// parses at length nor invokes undefined behaviour: a file that is no record
// this version can use is set aside whole, and the object starts empty.
TEST(SharedObject, AFileThatIsNoUsableRecordIsSetAsideWhole)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why; // in the message on standard error
    };
    auto text
        = [](std::string content) { return [content](const fs::path& p) { std::ofstream(p) << content; }; };
    auto sized = [](off_t size) {
        return [size](const fs::path& p) {
            std::ofstream(p) << "{";
            fs::resize_file(p, size); // sparse: quick to make, the same to read
        };
    };
    const Case cases[] = {
        { "not JSON", text("{ not json"), "parse error" },
        { "empty", text(""), "is empty" },
        { "100 MB", sized(100 << 20), "more than the 1048576 allowed" },
        { "a whole record above 1 MiB",
            text(record(R"({"x": {"string": ")" + std::string(1 << 20, 'a') + "\"}}")),
            "more than the 1048576 allowed" },
        { "brackets only", text(std::string((1 << 20) - 1, '[')), "nested deeper than a record" },
        { "int 1e308", text(record(R"({"Faza": {"int": 1e308}})")), "no 32-bit integer" },
        { "int 3e9", text(record(R"({"Faza": {"int": 3e9}})")), "no 32-bit integer" },
        { "int 3000000000", text(record(R"({"Faza": {"int": 3000000000}})")), "no 32-bit integer" },
        { "int -3000000000", text(record(R"({"Faza": {"int": -3000000000}})")), "no 32-bit integer" },
        { "int 2.5", text(record(R"({"Faza": {"int": 2.5}})")), "no 32-bit integer" },
        { "version 0", text(record("{}", 0)), "no record version" },
        { "a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
            "is a named pipe" },
        { "a directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path file = dir.path / "vormo_Quindorra.json";
        c.make(file);
        fs::file_status before = fs::symlink_status(file);
        uintmax_t size = fs::is_regular_file(before) ? fs::file_size(file) : 0;

        rt::LocalStorage storage(dir.path);
        testing::internal::CaptureStderr();
        auto so = storage.open("vormo_Quindorra");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << "names the file: " << err;
        EXPECT_TRUE(so->data()->properties().empty());

        auto aside = setAside(dir.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(aside[0]), size);
        }
        so->data()->setMember("maxScore", -1);
        EXPECT_TRUE(so->flush(0).isString());
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}

// The limit is the largest record read, not the smallest refused.
TEST(SharedObject, ARecordOfExactlyTheLimitIsRead)
{
    TempDir dir;
    fs::path file = dir.path / "vormo_Quindorra.json";
    std::string text = record(R"({"maxScore": {"int": 12}})");
    text += std::string((1 << 20) - text.size(), ' ');
    std::ofstream(file) << text;
    ASSERT_EQ(fs::file_size(file), 1u << 20);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rt::strictEquals(reread(dir.path, "maxScore"), 12));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(setAside(dir.path).empty());
}

TEST(SharedObject, EachRecordSetAsideKeepsItsOwnFile)
{
    TempDir dir;
    fs::path file = dir.path / "vormo_Quindorra.json";
    // Earlier ones set aside in this second and the next: whenever the clock ticks, a name is taken.
    auto now = std::time(nullptr);
    for (auto t : { now, now + 1 })
        std::ofstream(file.string() + ".unreadable-" + std::to_string(t)) << "earlier";
    for (const char* text : { "{ first", "{ second" }) {
        std::ofstream(file) << text;
        testing::internal::CaptureStderr();
        rt::LocalStorage(dir.path).open("vormo_Quindorra");
        testing::internal::GetCapturedStderr();
    }
    std::multiset<std::string> kept;
    for (const fs::path& p : setAside(dir.path))
        kept.insert(readFile(p));
    EXPECT_EQ(kept, (std::multiset<std::string> { "earlier", "earlier", "{ first", "{ second" }));
}

// A record of a newer version of the game is neither read nor written over:
// this run starts afresh and every flush reports that it cannot save.
TEST(SharedObject, ARecordOfANewerVersionIsKeptAsItIs)
{
    TempDir dir;
    fs::path file = dir.path / "vormo_Quindorra.json";
    std::string newer = record(R"({"maxScore": {"int": 40}})", 99);
    std::ofstream(file) << newer;
    rt::LocalStorage storage(dir.path);
    testing::internal::CaptureStderr();
    auto so = storage.open("vormo_Quindorra");
    std::string opened = testing::internal::GetCapturedStderr();
    EXPECT_NE(opened.find("newer version"), std::string::npos) << opened;
    EXPECT_TRUE(so->data()->properties().empty());

    so->data()->setMember("maxScore", -1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(so->flush(0).isUndefined());
    std::string flushed = testing::internal::GetCapturedStderr();
    EXPECT_NE(flushed.find("Error #2130: Unable to flush SharedObject."), std::string::npos) << flushed;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(so->flush(0).isUndefined());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once";
    so->setAside("not for this version");
    EXPECT_EQ(readFile(file), newer);
    EXPECT_TRUE(setAside(dir.path).empty());
}

// A flush killed before its rename leaves its temporary file: opening the
// record removes those of its own hidden pattern that no running flush can
// own, and nothing else, whatever its name looks like.
TEST(SharedObject, OpeningRemovesStaleTemporaryFilesOfItsOwnPatternOnly)
{
    struct File {
        const char* name;
        bool old;
        bool removed;
    };
    const File files[] = {
        { ".vormo_Quindorra.json.tmp-a1B2c3", true, true },
        { ".vormo_Quindorra.json.tmp-ZZZZZZ", true, true },
        { ".vormo_Quindorra.json.tmp-Fresh1", false, false }, // may be a flush going on in a second window
        { ".vormo_Quindorra.json.tmp-a1B2c", true, false },
        { ".vormo_Quindorra.json.tmp-a1B2c3d", true, false },
        { ".vormo_Quindorra.json.tmp-a1-2c3", true, false },
        { ".other.json.tmp-a1B2c3", true, false },
        // The player's own files beside the save, and the old pattern's leftovers.
        { "vormo_Quindorra.json.backup", true, false },
        { "vormo_Quindorra.json.old001", true, false },
        { "vormo_Quindorra.json.a1B2c3", true, false },
        { "vormo_Quindorra.json.unreadable-1", true, false },
        { "vormo_Quindorra.json.tmp-a1B2c3", true, false },
        { "other.json.a1B2c3", true, false },
    };
    TempDir dir;
    for (const File& f : files) {
        fs::path p = dir.path / f.name;
        std::ofstream(p) << "partial";
        if (f.old)
            fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    rt::LocalStorage(dir.path).open("vormo_Quindorra");
    for (const File& f : files)
        EXPECT_EQ(fs::exists(dir.path / f.name), !f.removed) << f.name;
}

// A save that is a symbolic link stays one; the record goes, atomically, to
// the file it leads to, through a chain of links and into a file not made yet.
TEST(SharedObject, AFlushWritesThroughASymbolicLink)
{
    TempDir dir;
    fs::create_directories(dir.path / "data");
    fs::create_directories(dir.path / "elsewhere");
    fs::create_symlink("../elsewhere/real.json", dir.path / "data" / "rec.json");
    fs::create_symlink(dir.path / "elsewhere" / "next.json", dir.path / "data" / "chain.json");
    fs::create_symlink("last.json", dir.path / "elsewhere" / "next.json");
    std::ofstream(dir.path / "elsewhere" / ".real.json.tmp-a1B2c3") << "partial";
    fs::last_write_time(dir.path / "elsewhere" / ".real.json.tmp-a1B2c3",
        fs::file_time_type::clock::now() - std::chrono::hours(1));

    for (const char* name : { "rec", "chain" }) {
        rt::LocalStorage storage(dir.path / "data");
        auto so = storage.open(name);
        so->data()->setMember("Score", 7);
        ASSERT_TRUE(so->flush(0).isString()) << name;
        so->data()->setMember("Score", 8);
        ASSERT_TRUE(so->flush(0).isString()) << name;
        EXPECT_TRUE(fs::is_symlink(dir.path / "data" / (std::string(name) + ".json"))) << name;
        rt::LocalStorage again(dir.path / "data");
        EXPECT_TRUE(rt::strictEquals(again.open(name)->data()->getMember("Score"), 8)) << name;
    }
    fs::permissions(dir.path / "elsewhere" / "real.json", fs::perms(0640));
    rt::LocalStorage(dir.path / "data").open("rec")->flush(0);
    EXPECT_EQ(fs::status(dir.path / "elsewhere" / "real.json").permissions(), fs::perms(0640));
    EXPECT_TRUE(fs::is_symlink(dir.path / "elsewhere" / "next.json"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path / "elsewhere" / "real.json")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path / "elsewhere" / "last.json")));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path / "elsewhere"))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string> { "real.json", "next.json", "last.json" }))
        << "the target's stale temporary file is gone too, and no new one is left";
}

// Links that go round in a loop (made after the record was opened; one there
// at the open is set aside as unreadable) are no file to write: the flush
// says so and leaves them as they are.
TEST(SharedObject, ALoopOfLinksIsReportedAndLeftAlone)
{
    TempDir dir;
    rt::LocalStorage storage(dir.path);
    auto so = storage.open("a");
    fs::create_symlink("b.json", dir.path / "a.json");
    fs::create_symlink("a.json", dir.path / "b.json");
    so->data()->setMember("Score", 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(so->flush(0).isUndefined());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::strerror(ELOOP)), std::string::npos) << err;
    EXPECT_TRUE(fs::is_symlink(dir.path / "a.json"));
    EXPECT_TRUE(fs::is_symlink(dir.path / "b.json"));
}

// A write that the file system refuses (here: a file-size limit, which binds
// root as well) leaves the previous record intact, keeps the values in
// memory, reports error 2130 and lets the caller go on.
TEST(SharedObject, AFailedFlushKeepsTheOldFileAndReportsWithoutThrowing)
{
    TempDir dir;
    {
        rt::LocalStorage storage(dir.path);
        auto so = storage.open("rec");
        so->data()->setMember("Score", 3);
        ASSERT_TRUE(so->flush(0).isString());
    }
    std::string before = readFile(dir.path / "rec.json");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    pid_t child = fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 64, 64 };
        setrlimit(RLIMIT_FSIZE, &limit);
        rt::LocalStorage storage(dir.path);
        auto so = storage.open("rec");
        so->data()->setMember("Score", 4);
        so->data()->setMember("padding", std::string(1000, 'x'));
        rt::Value result = so->flush(0);
        bool ok = result.isUndefined() && so->data()->getMember("Score").number() == 4;
        _exit(ok ? 0 : 1);
    }
    ::close(err[1]);
    int status = 0;
    waitpid(child, &status, 0);
    std::string reported(4096, '\0');
    ssize_t n = ::read(err[0], reported.data(), reported.size());
    reported.resize(n > 0 ? size_t(n) : 0);
    ::close(err[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(reported.starts_with(
        "quindorra: Error #2130: Unable to flush SharedObject. (" + (dir.path / "rec.json").string()))
        << reported;
    EXPECT_EQ(readFile(dir.path / "rec.json"), before);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "rec.json") << "no temporary file left behind";
}

// What `body` writes on standard error in a child process, and whether it returned true.
std::pair<bool, std::string> inChild(const std::function<bool()>& body)
{
    int err[2];
    if (::pipe(err) != 0)
        return { false, "no pipe" };
    pid_t child = fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        _exit(body() ? 0 : 1);
    }
    ::close(err[1]);
    std::string reported;
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, size_t(n));
    ::close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return { WIFEXITED(status) && WEXITSTATUS(status) == 0, reported };
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A save that cannot be written says why in the system's words, once: a game
// saves at every turn. It speaks again when the cause changes or a save has
// worked in between.
TEST(SharedObject, AFailedFlushNamesItsCauseOnceUntilItChanges)
{
    TempDir dir;
    fs::create_directories(dir.path / "read-only");
    // Searchable by all, writable by none: the folder inside cannot be made.
    fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir.path / "read-only",
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    auto [unwritable, folderReport] = inChild([&] {
        // Root writes anywhere; nobody does not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return false;
        rt::LocalStorage storage(dir.path / "read-only" / "quindorra");
        auto so = storage.open("rec");
        for (int n = 0; n < 3; ++n)
            if (!so->flush(0).isUndefined())
                return false;
        return true;
    });
    EXPECT_TRUE(unwritable);
    EXPECT_EQ(countOf(folderReport, "quindorra: Error #2130"), 1u) << folderReport;
    EXPECT_EQ(countOf(folderReport, std::strerror(EACCES)), 1u) << folderReport;

    auto [ok, fileReport] = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 200, 200 };
        setrlimit(RLIMIT_FSIZE, &limit);
        rt::LocalStorage storage(dir.path);
        auto so = storage.open("rec");
        auto flush = [&](size_t padding) {
            so->data()->setMember("padding", std::string(padding, 'x'));
            return so->flush(0).isString();
        };
        return !flush(1000) && !flush(1000) && flush(1) && !flush(1000) && !flush(1000);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(countOf(fileReport, "quindorra: Error #2130"), 2u) << fileReport;
}

// Without HOME the records still go to the user's home folder, found in the
// user database, not to whatever folder the game was started from.
TEST(SharedObject, WithoutHomeTheHomeFolderComesFromTheUserDatabase)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir);
    const fs::path expected = fs::path(user->pw_dir) / ".local/share/quindorra";
    auto [same, said] = inChild([&] {
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        return rt::LocalStorage::defaultDirectory() == expected;
    });
    EXPECT_TRUE(same);
    EXPECT_EQ(said, "");
}

// Kills a process that flushes in a loop at random moments: the record on
// disk is always a whole one. Each round waits for its child's first flush,
// so every round has a record of its own to check.
TEST(SharedObject, AKillDuringFlushNeverLeavesATornRecord)
{
    TempDir dir;
    std::mt19937 random(42);
    const int rounds = 12;
    int checked = 0;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            ::close(ready[0]);
            rt::LocalStorage storage(dir.path);
            auto so = storage.open("rec");
            for (int n = 0;; ++n) {
                so->data()->setMember("round", round);
                so->data()->setMember("a", n);
                so->data()->setMember("b", std::string(4000 + n % 100, 'z'));
                so->data()->setMember("c", n);
                so->flush(0);
                if (n == 0)
                    ::close(ready[1]);
            }
        }
        ::close(ready[1]);
        pollfd first { ready[0], POLLIN, 0 };
        bool flushed = ::poll(&first, 1, 10000) == 1;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!flushed)
            continue;
        rt::LocalStorage storage(dir.path);
        testing::internal::CaptureStderr();
        auto so = storage.open("rec");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "") << "round " << round;
        EXPECT_TRUE(rt::strictEquals(so->data()->getMember("round"), round)) << "round " << round;
        EXPECT_TRUE(rt::looseEquals(so->data()->getMember("a"), so->data()->getMember("c")));
        checked += rt::strictEquals(so->data()->getMember("round"), round);
    }
    EXPECT_EQ(checked, rounds) << "rounds that found a whole record of their own";
}

// Where the game keeps its save without --data-dir: the XDG data folder
// when it is set to an absolute path (the only kind that standard allows),
// otherwise the one under the home folder.
TEST(SharedObject, TheDefaultDataFolderFollowsXdgThenHome)
{
    struct Case {
        const char* xdg; // null: unset
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        { "/data/xdg", "/home/p", "/data/xdg/quindorra" },
        { nullptr, "/home/p", "/home/p/.local/share/quindorra" },
        { "", "/home/p", "/home/p/.local/share/quindorra" },
        { "relative/xdg", "/home/p", "/home/p/.local/share/quindorra" },
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "unset");
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(rt::LocalStorage::defaultDirectory(), fs::path(c.folder));
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

// The first run on a machine: no data folder yet, not even its parent.
TEST(SharedObject, TheFirstFlushMakesTheDataFolder)
{
    TempDir home;
    fs::path folder = home.path / "share" / "quindorra";
    {
        rt::LocalStorage storage(folder);
        auto so = storage.open("vormo_Quindorra");
        EXPECT_TRUE(so->data()->properties().empty());
        so->data()->setMember("maxScore", 7);
        EXPECT_TRUE(so->flush(0).isString());
    }
    EXPECT_TRUE(rt::strictEquals(reread(folder, "maxScore"), 7));
}

// The file system calls of flushes, as the kernel names the files they touch.
struct CallLog {
    struct Call {
        std::string name;
        fs::path path, to; // `to` for a rename only
        bool operator==(const Call&) const = default;
        friend void PrintTo(const Call& c, std::ostream* os)
        {
            *os << c.name << " " << c.path << (c.to.empty() ? "" : " to " + c.to.string());
        }
    };
    std::vector<Call> calls;

    static fs::path pathOf(int fd) { return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)); }
    static fs::path resolved(const char* path)
    {
        return fs::canonical(fs::path(path).parent_path()) / fs::path(path).filename();
    }

    // The real calls, each noted before it is made.
    rt::FlushCalls recording()
    {
        rt::FlushCalls real;
        return {
            .write =
                [this, real](int fd, const void* bytes, size_t size) {
                    note({ "write", pathOf(fd), {} });
                    return real.write(fd, bytes, size);
                },
            .fsync =
                [this, real](int fd) {
                    note({ "fsync", pathOf(fd), {} });
                    return real.fsync(fd);
                },
            .rename =
                [this, real](const char* from, const char* to) {
                    note({ "rename", resolved(from), resolved(to) });
                    return real.rename(from, to);
                },
        };
    }

    // A write that comes back short is carried on by the next: one entry.
    void note(Call call)
    {
        if (call.name != "write" || calls.empty() || calls.back() != call)
            calls.push_back(std::move(call));
    }
};

// What makes a save survive a power cut, in the order that makes it: the
// new record's bytes reach the disk before the rename puts them in place,
// and the folder is synced after it, so that the rename itself is kept.
// Without the first sync the record can come back empty or torn; without
// the second, one save behind.
TEST(SharedObject, AFlushSyncsTheNewRecordBeforeItsRenameAndTheFolderAfter)
{
    TempDir dir;
    fs::path folder = fs::canonical(dir.path), file = folder / "vormo_Quindorra.json";
    CallLog log;
    rt::LocalStorage storage(dir.path, log.recording());
    auto so = storage.open("vormo_Quindorra");
    for (int round = 0; round < 2; ++round) { // a new record, then one replaced
        SCOPED_TRACE(round);
        log.calls.clear();
        so->data()->setMember("Score", round);
        ASSERT_TRUE(so->flush(0).isString());

        ASSERT_FALSE(log.calls.empty());
        fs::path temporary = log.calls[0].path;
        EXPECT_EQ(temporary.parent_path(), folder) << "renamed within one folder, so the rename is atomic";
        EXPECT_NE(temporary, file);
        EXPECT_EQ(log.calls,
            (std::vector<CallLog::Call> { { "write", temporary, {} }, { "fsync", temporary, {} },
                { "rename", temporary, file }, { "fsync", folder, {} } }));
        EXPECT_TRUE(rt::strictEquals(reread(dir.path, "Score"), round));
    }
}

// Writes that come back short or interrupted are carried on until the
// whole record is written.
TEST(SharedObject, AShortOrInterruptedWriteIsCarriedOn)
{
    TempDir dir;
    rt::FlushCalls calls;
    int call = 0;
    calls.write = [&call](int fd, const void* bytes, size_t size) -> ssize_t {
        if (++call % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, bytes, std::min<size_t>(size, 7));
    };
    {
        rt::LocalStorage storage(dir.path, calls);
        auto so = storage.open("vormo_Quindorra");
        so->data()->setMember("text", std::string(100, 'q'));
        ASSERT_TRUE(so->flush(0).isString());
    }
    EXPECT_GT(call, 20);
    EXPECT_TRUE(rt::strictEquals(reread(dir.path, "text"), std::string(100, 'q')));
}

// Whichever step before the rename fails, the record on disk stays the old
// one whole: a file whose sync failed may not be on the disk as written, so
// it must not take the record's place. The flush reports error 2130 and
// leaves no temporary file; the values stay, and the next flush writes them.
TEST(SharedObject, AFlushWhoseWriteSyncOrRenameFailsLeavesTheOldRecord)
{
    struct Case {
        std::string call;
        ssize_t result;
        int error;
    };
    const Case cases[] = {
        { "write", -1, ENOSPC },
        { "write", 0, 0 }, // nothing written, and no error either
        { "fsync", -1, EIO }, // of the new record; the folder's comes after the rename
        { "rename", -1, EXDEV },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " " + std::to_string(c.result));
        TempDir dir;
        const fs::path folder = fs::canonical(dir.path), file = dir.path / "vormo_Quindorra.json";
        {
            rt::LocalStorage storage(dir.path);
            auto so = storage.open("vormo_Quindorra");
            so->data()->setMember("Score", 3);
            ASSERT_TRUE(so->flush(0).isString());
        }
        const std::string before = readFile(file);

        bool broken = true;
        auto fails = [&](const char* call) { return broken && c.call == call; };
        rt::FlushCalls calls {
            .write = [&](int fd, const void* bytes, size_t size) -> ssize_t {
                return fails("write") ? (errno = c.error, c.result) : ::write(fd, bytes, size);
            },
            .fsync = [&](int fd) -> int {
                return fails("fsync") && CallLog::pathOf(fd) != folder ? (errno = c.error, int(c.result))
                                                                       : ::fsync(fd);
            },
            .rename = [&](const char* from, const char* to) -> int {
                return fails("rename") ? (errno = c.error, int(c.result)) : ::rename(from, to);
            },
        };
        rt::LocalStorage storage(dir.path, calls);
        auto so = storage.open("vormo_Quindorra");
        so->data()->setMember("Score", 4);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(so->flush(0).isUndefined());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(err.starts_with("quindorra: Error #2130: Unable to flush SharedObject. (" + file.string())) << err;
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1)
            << "no temporary file left behind";

        broken = false;
        ASSERT_TRUE(so->flush(0).isString());
        EXPECT_TRUE(rt::strictEquals(reread(dir.path, "Score"), 4));
    }
}

} // namespace
