#include "runtime/SharedObject.h"
#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "quindorra-so-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

TEST(SharedObject, AnUnreadableRecordIsSetAsideAndTheObjectStartsEmpty)
{
    TempDir dir;
    std::ofstream(dir.path / "vormo_Quindorra.json") << "{ not json";
    rt::LocalStorage storage(dir.path);
    testing::internal::CaptureStderr();
    auto so = storage.open("vormo_Quindorra");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(so->data()->getMember("maxScore").isUndefined());
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path().filename().string().starts_with("vormo_Quindorra.json.unreadable-")) {
            setAside = true;
            EXPECT_EQ(readFile(entry.path()), "{ not json");
        }
    EXPECT_TRUE(setAside);
    so->data()->setMember("maxScore", -1);
    EXPECT_TRUE(so->flush(0).isString());
}

TEST(SharedObject, ARecordThatCannotBeOpenedIsSetAsideToo)
{
    TempDir dir;
    fs::create_directory(dir.path / "vormo_Quindorra.json"); // in the way, and unreadable as a record
    rt::LocalStorage storage(dir.path);
    testing::internal::CaptureStderr();
    auto so = storage.open("vormo_Quindorra");
    testing::internal::GetCapturedStderr();
    so->data()->setMember("maxScore", -1);
    EXPECT_TRUE(so->flush(0).isString());
    EXPECT_TRUE(fs::is_regular_file(dir.path / "vormo_Quindorra.json"));
    size_t setAside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path))
        setAside += entry.path().filename().string().starts_with("vormo_Quindorra.json.unreadable-");
    EXPECT_EQ(setAside, 1u);
}

// A write that the file system refuses (here: a file-size limit, which binds
// root as well) leaves the previous record intact, keeps the values in
// memory and lets the caller go on.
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
    pid_t child = fork();
    if (child == 0) {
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
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dir.path / "rec.json"), before);
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "rec.json") << "no temporary file left behind";
}

// Kills a process that flushes in a loop at random moments: the record on
// disk is always a whole one.
TEST(SharedObject, AKillDuringFlushNeverLeavesATornRecord)
{
    TempDir dir;
    std::mt19937 random(42);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        if (child == 0) {
            rt::LocalStorage storage(dir.path);
            auto so = storage.open("rec");
            for (int n = 0;; ++n) {
                so->data()->setMember("a", n);
                so->data()->setMember("b", std::string(4000 + n % 100, 'z'));
                so->data()->setMember("c", n);
                so->flush(0);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (!fs::exists(dir.path / "rec.json"))
            continue;
        rt::LocalStorage storage(dir.path);
        testing::internal::CaptureStderr();
        auto so = storage.open("rec");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "") << "round " << round;
        EXPECT_TRUE(rt::looseEquals(so->data()->getMember("a"), so->data()->getMember("c")));
    }
}

} // namespace
