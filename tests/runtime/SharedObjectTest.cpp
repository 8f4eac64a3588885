/*
 * Tests saving and reading game records through LocalStorage and SharedObject. Values set on
 * `data()` are written by `flush(0)` and read back by a fresh LocalStorage over the same
 * directory. A file that cannot be used is renamed aside under a ".unreadable-" name and the
 * object starts empty. A record of a newer version is left untouched, and opening a record also
 * removes old temporary files. Two tests fork child processes: one to make a write fail under a
 * file-size limit, and one to kill a flush part-way through. Both then check what remains on disk.
 */
#include "runtime/SharedObject.h"
#include "runtime/Errors.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>
#include <poll.h>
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

// Returns the file's whole content, byte for byte, so tests can compare a record before and after
// an operation.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each kind must come back as the same kind. For example, -1 stays an integer while 5.0 stays a
// double, so the record has to store the kind rather than infer it from the number.
TEST(SharedObject, ValuesKeepTheirKindAcrossAReopen)
{
    TempDir dir;
    {
        rt::LocalStorage storage(dir.path);
        auto so = storage.open("vormo_Quindorra");
        // Opening the same name twice on one storage yields the very same object, not a second
        // copy.
        EXPECT_EQ(storage.open("vormo_Quindorra"), so) << "one object per name";
        auto& data = *so->data();
        data.setMember("maxScore", -1);
        data.setMember("Score", 5.0);
        data.setMember("third", 0.1);
        data.setMember("nan", NAN);
        data.setMember("text", "Нет \"quoted\"\n");
        data.setMember("flag", false);
        data.setMember("none", rt::Null {});
        // A successful flush returns a string value, while the failing cases below get undefined.
        EXPECT_TRUE(so->flush(0).isString());
    }
    // The first storage and its object are gone at the end of the block, so these values can only
    // come from the file on disk.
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

// Path separators, dot names, an absolute path, a space, "a..b" and a trailing newline are all
// refused with ScriptError. A plain name of letters and an underscore opens.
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

// Lists the files set aside for "vormo_Quindorra", sorted so a test can index them in a stable
// order.
std::vector<fs::path> setAside(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("vormo_Quindorra.json.unreadable-"))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Builds record text around `data`. For example, `record("{}", 0)` gives `{"format":
// "quindorra-shared-object", "version": 0, "data": {}}`.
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
    // `make` creates the bad file at the record's path. `why` is a substring the open must print.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why; // in the message on standard error
    };
    auto text
        = [](std::string content) { return [content](const fs::path& p) { std::ofstream(p) << content; }; };
    // Writes "{" and then extends the file to `size` bytes with resize_file, so a large file costs
    // almost no disk space.
    auto sized = [](off_t size) {
        return [size](const fs::path& p) {
            std::ofstream(p) << "{";
            fs::resize_file(p, size); // sparse: quick to make, the same to read
        };
    };
    // The size cases exceed 1 << 20 = 1048576 bytes, one of them through a single string value
    // inside an otherwise well-formed record. "brackets only" is one byte under that limit, so it
    // must be refused for its depth instead. The "int" cases are values outside 32 bits or with a
    // fraction. The pipe and the directory are not regular files, and opening them must not block.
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
        // `symlink_status` records the type of the entry itself. The size is taken only for
        // regular files, since `file_size` fails on the others.
        fs::file_status before = fs::symlink_status(file);
        uintmax_t size = fs::is_regular_file(before) ? fs::file_size(file) : 0;

        rt::LocalStorage storage(dir.path);
        testing::internal::CaptureStderr();
        auto so = storage.open("vormo_Quindorra");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        // The message must name the full path of the file it set aside.
        EXPECT_NE(err.find(file.string()), std::string::npos) << "names the file: " << err;
        EXPECT_TRUE(so->data()->properties().empty());

        // Exactly one entry is set aside, with the original type and, for a regular file, the
        // original size. This shows the file was moved whole, not rewritten.
        auto aside = setAside(dir.path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(aside[0]), size);
        }
        // Once the bad file is out of the way, a flush creates a fresh regular file at the
        // original path.
        so->data()->setMember("maxScore", -1);
        EXPECT_TRUE(so->flush(0).isString());
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}

// Set-aside names carry a time in seconds. The names for this second and the next are already
// taken, so both opens must find other free names rather than overwrite the earlier files.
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
    // A multiset, because "earlier" appears twice. Contents are compared, since the chosen names
    // depend on the clock.
    std::multiset<std::string> kept;
    for (const fs::path& p : setAside(dir.path))
        kept.insert(readFile(p));
    EXPECT_EQ(kept, (std::multiset<std::string> { "earlier", "earlier", "{ first", "{ second" }));
}

// A record of a newer version of the game is neither read nor written over:
// this run starts afresh and every flush reports that it cannot save.
TEST(SharedObject, ARecordOfANewerVersionIsKeptAsItIs)
{
    // Version 99 stands for a record newer than this code reads.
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
    // The flush reports error 2130 on standard error and returns undefined, without throwing.
    EXPECT_TRUE(so->flush(0).isUndefined());
    std::string flushed = testing::internal::GetCapturedStderr();
    EXPECT_NE(flushed.find("Error #2130: Unable to flush SharedObject."), std::string::npos) << flushed;
    // Even an explicit `setAside` leaves the newer record in place: the file is unchanged and
    // nothing is set aside.
    so->setAside("not for this version");
    EXPECT_EQ(readFile(file), newer);
    EXPECT_TRUE(setAside(dir.path).empty());
}

// A flush killed before its rename leaves its temporary file: opening the
// record removes those of its own pattern that no running flush can own.
TEST(SharedObject, OpeningRemovesStaleTemporaryFilesOfItsOwnPattern)
{
    TempDir dir;
    // Creates a file holding "partial". Old files are backdated by one hour.
    auto make = [&](const std::string& name, bool old) {
        fs::path p = dir.path / name;
        std::ofstream(p) << "partial";
        if (old)
            fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    };
    // From the expected result, only "vormo_Quindorra.json." followed by exactly six letters or
    // digits, and old, is removed. So a1B2c3 and ZZZZZZ go. A recent file, five or seven
    // characters, a hyphen, another record's name and a set-aside file all stay.
    make("vormo_Quindorra.json.a1B2c3", true);
    make("vormo_Quindorra.json.ZZZZZZ", true);
    make("vormo_Quindorra.json.Fresh1", false); // may be a flush going on in a second window
    make("vormo_Quindorra.json.a1B2c", true);
    make("vormo_Quindorra.json.a1B2c3d", true);
    make("vormo_Quindorra.json.a1-2c3", true);
    make("other.json.a1B2c3", true);
    make("vormo_Quindorra.json.unreadable-1", true);
    // Opening alone triggers the cleanup; no flush is made.
    rt::LocalStorage(dir.path).open("vormo_Quindorra");

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left,
        (std::set<std::string> { "vormo_Quindorra.json.Fresh1", "vormo_Quindorra.json.a1B2c",
            "vormo_Quindorra.json.a1B2c3d", "vormo_Quindorra.json.a1-2c3", "other.json.a1B2c3",
            "vormo_Quindorra.json.unreadable-1" }));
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
    // This pipe carries the child's standard error back to the parent.
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    // Forking confines the file-size limit and the signal change to the child.
    pid_t child = fork();
    if (child == 0) {
        ::dup2(err[1], STDERR_FILENO);
        // With SIGXFSZ ignored, a write past the limit fails instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 1000-character padding makes the new record larger than the 64-byte limit, while the
        // limit still allows reading the old file.
        rlimit limit { 64, 64 };
        setrlimit(RLIMIT_FSIZE, &limit);
        rt::LocalStorage storage(dir.path);
        auto so = storage.open("rec");
        so->data()->setMember("Score", 4);
        so->data()->setMember("padding", std::string(1000, 'x'));
        rt::Value result = so->flush(0);
        // The child's exit code carries its own checks: flush returned undefined and the in-memory
        // Score is still 4.
        bool ok = result.isUndefined() && so->data()->getMember("Score").number() == 4;
        _exit(ok ? 0 : 1);
    }
    ::close(err[1]);
    int status = 0;
    waitpid(child, &status, 0);
    // A single read of at most 4096 bytes, taken after the child has exited. A result of zero or
    // an error leaves an empty string.
    std::string reported(4096, '\0');
    ssize_t n = ::read(err[0], reported.data(), reported.size());
    reported.resize(n > 0 ? size_t(n) : 0);
    ::close(err[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(reported.starts_with(
        "Error #2130: Unable to flush SharedObject. (" + (dir.path / "rec.json").string()))
        << reported;
    EXPECT_EQ(readFile(dir.path / "rec.json"), before);
    // Only rec.json remains, so the failed write removed its temporary file.
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "rec.json") << "no temporary file left behind";
}

// Kills a process that flushes in a loop at random moments: the record on
// disk is always a whole one. Each round waits for its child's first flush,
// so every round has a record of its own to check.
TEST(SharedObject, AKillDuringFlushNeverLeavesATornRecord)
{
    TempDir dir;
    // The fixed seed makes the random kill delays the same on every run.
    std::mt19937 random(42);
    const int rounds = 12;
    int checked = 0;
    for (int round = 0; round < rounds; ++round) {
        // The child keeps the only write end open after the parent closes its own. Closing it
        // after the first flush wakes the parent's poll with end-of-file.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            ::close(ready[0]);
            rt::LocalStorage storage(dir.path);
            auto so = storage.open("rec");
            // Each pass rewrites every field. Fields a and c both hold n, so a record mixing two
            // passes would show them unequal.
            for (int n = 0;; ++n) {
                so->data()->setMember("round", round);
                so->data()->setMember("a", n);
                // Field b varies between 4000 and 4099 bytes, so successive records differ in
                // size.
                so->data()->setMember("b", std::string(4000 + n % 100, 'z'));
                so->data()->setMember("c", n);
                so->flush(0);
                if (n == 0)
                    ::close(ready[1]);
            }
        }
        ::close(ready[1]);
        pollfd first { ready[0], POLLIN, 0 };
        // Waits up to 10 seconds for the first flush. A round without one is skipped and is then
        // missing from `checked`.
        bool flushed = ::poll(&first, 1, 10000) == 1;
        ::close(ready[0]);
        // A delay of 0 to 19999 microseconds spreads the kill across different points of the flush
        // loop.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!flushed)
            continue;
        rt::LocalStorage storage(dir.path);
        testing::internal::CaptureStderr();
        auto so = storage.open("rec");
        std::string err = testing::internal::GetCapturedStderr();
        // Any message on open would mean the record was set aside or unreadable.
        EXPECT_EQ(err, "") << "round " << round;
        // `round` must be this round's number. This proves the child's own flush reached the disk,
        // not a record left by an earlier round.
        EXPECT_TRUE(rt::strictEquals(so->data()->getMember("round"), round)) << "round " << round;
        EXPECT_TRUE(rt::looseEquals(so->data()->getMember("a"), so->data()->getMember("c")));
        checked += rt::strictEquals(so->data()->getMember("round"), round);
    }
    // All 12 rounds must have found a whole record written in that round.
    EXPECT_EQ(checked, rounds) << "rounds that found a whole record of their own";
}

} // namespace
