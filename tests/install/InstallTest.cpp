// The game as a packager installs it: this build installed into a temporary
// prefix, the prefix moved, the installed program started from another
// folder; the desktop entry and the metainfo checked by the desktop's own
// validators; the run-time package list checked against what the programs link.

#include "tests/support/ProgramProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kBundle = QUINDORRA_INSTALL_BUNDLE_DIR;
const fs::path kShare = QUINDORRA_INSTALL_DATADIR;
const std::string kAppId = QUINDORRA_APP_ID;

class InstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(output());
        int status = harness::runProgram(QUINDORRA_CMAKE,
            { "--install", QUINDORRA_BINARY_DIR, "--prefix", installed().string() }, output());
        ASSERT_EQ(status, 0) << harness::readText(output() / "stdout")
                             << harness::readText(output() / "stderr");
    }

    fs::path installed() const { return root_.path / "prefix"; }
    fs::path output() const { return root_.path / "output"; }
    std::string errors() const { return harness::readText(output() / "stderr"); }

    // Runs a checking tool on an installed file; its exit status.
    int check(const char* tool, std::vector<std::string> args) const
    {
        return harness::runProgram(tool, std::move(args), output());
    }

    harness::TempDir root_ { "quindorra-install" };
};

TEST_F(InstallTest, LaysOutTheBundleAndWhatTheDesktopLooksFor)
{
    for (fs::path file :
        { kBundle / "quindorra", kBundle / "quindorra-banner", kBundle / "quindorra.swf",
            kBundle / "META-INF" / "application.xml", kBundle / "icon.png",
            fs::path(QUINDORRA_INSTALL_BINDIR) / "quindorra", kShare / "applications" / (kAppId + ".desktop"),
            kShare / "metainfo" / (kAppId + ".metainfo.xml"),
            kShare / "icons" / "hicolor" / "scalable" / "apps" / (kAppId + ".svg"),
            kShare / "icons" / "hicolor" / "48x48" / "apps" / (kAppId + ".png"),
            kShare / "icons" / "hicolor" / "256x256" / "apps" / (kAppId + ".png"),
            fs::path(QUINDORRA_INSTALL_MANDIR) / "man6" / "quindorra.6" })
        EXPECT_TRUE(fs::is_regular_file(installed() / file)) << file;
    // Relative, or the tree would point back into the staging folder once packaged.
    EXPECT_TRUE(fs::read_symlink(installed() / QUINDORRA_INSTALL_BINDIR / "quindorra").is_relative());
}

TEST_F(InstallTest, TheInstalledProgramPlaysWhereverThePrefixMovesAndWhereverItStarts)
{
    fs::path moved = root_.path / "elsewhere";
    fs::rename(installed(), moved);
    fs::path data = root_.path / "data";
    pid_t pid = harness::startProgram(
        moved / QUINDORRA_INSTALL_BINDIR / "quindorra", { "--data-dir", data.string() }, output(), "/");
    bool saved = harness::waitForFile(data / "vormo_Quindorra.json", std::chrono::seconds(20));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(harness::exitStatus(pid), 0) << errors();
    EXPECT_TRUE(saved) << errors();
}

TEST_F(InstallTest, AProgramCopiedAwayFromItsBundleSaysWhatToDo)
{
    fs::path copy = root_.path / "copy" / "quindorra";
    fs::create_directories(copy.parent_path());
    fs::copy_file(installed() / kBundle / "quindorra", copy);
    EXPECT_EQ(harness::runProgram(copy, {}, output()), 1);
    std::string error = errors();
    EXPECT_NE(error.find((copy.parent_path() / "META-INF" / "application.xml").string()), std::string::npos)
        << error;
    EXPECT_NE(error.find("where it was built or installed"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidators)
{
    fs::path entry = installed() / kShare / "applications" / (kAppId + ".desktop");
    EXPECT_EQ(check("/usr/bin/desktop-file-validate", { entry.string() }), 0)
        << harness::readText(output() / "stdout");
    fs::path metainfo = installed() / kShare / "metainfo" / (kAppId + ".metainfo.xml");
    EXPECT_EQ(check("/usr/bin/appstreamcli", { "validate", "--no-net", metainfo.string() }), 0)
        << harness::readText(output() / "stdout");
    // The names that tie them together: the entry starts the installed
    // program by its name and shows the installed icon.
    std::string text = harness::readText(entry);
    EXPECT_NE(text.find("\nExec=quindorra\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + kAppId + "\n"), std::string::npos) << text;
    EXPECT_NE(harness::readText(metainfo).find(">" + kAppId + ".desktop<"), std::string::npos);
}

// The shared libraries a program links, by their Debian packages; the
// sanitizers' run-time libraries of a test build left out. Only the
// machine's own architecture: another's may have a library of the same name.
std::set<std::string> packagesLinkedBy(const fs::path& program)
{
    std::string command = "arch=$(gcc -print-multiarch); objdump -p '" + program.string()
        + "' | awk '/NEEDED/ && $2 !~ /^lib(a|ub|t)san/ {print $2}'"
          " | while read so; do dpkg-query -S \"*/$arch/$so\" | head -n 1 | cut -d: -f1; done";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::set<std::string> packages;
    char line[256];
    while (pipe && std::fgets(line, sizeof line, pipe.get()))
        packages.insert(std::string(line, std::strcspn(line, "\n")));
    return packages;
}

TEST_F(InstallTest, TheRunTimePackagesListHasEveryLibraryTheProgramsLink)
{
    std::set<std::string> listed;
    std::istringstream list(harness::readText(fs::path(QUINDORRA_SOURCE_DIR) / "packages-runtime.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            listed.insert(line);
    for (const char* program : { "quindorra", "quindorra-banner" }) {
        std::set<std::string> linked = packagesLinkedBy(installed() / kBundle / program);
        EXPECT_TRUE(linked.contains("libc6")) << program << ": the libraries could not be looked up";
        for (const std::string& package : linked)
            EXPECT_TRUE(listed.contains(package)) << program << " links a library of " << package;
    }
}

} // namespace
