// Handing addresses to the system browser: which addresses go out at all,
// and that the opener program gets each one as a single argument, with no
// shell in between.

#include "platform/posix/SystemUrlOpener.h"
#include "runtime/StageWebView.h"
#include "runtime/host/UrlOpener.h"
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

swf::Movie rootOnly()
{
    swf::Movie movie = harness::emptyMovie(1);
    movie.tags = { swf::SymbolClass { { { 0, "test.Root" } } }, swf::ShowFrame {} };
    return movie;
}

rt::Host hostWith(rt::host::UrlOpener* opener)
{
    rt::Host host = harness::bareHost();
    host.urlOpener = opener;
    return host;
}

// A bare player whose host records what it hands to the system browser.
struct PlayerWithOpener {
    rt::host::RecordingUrlOpener opener;
    harness::BarePlayer bare { rootOnly(), { { "test.Root", [] { return rt::make<rt::MovieClip>(); } } },
        hostWith(&opener) };

    void navigate(const std::string& url)
    {
        auto active = bare.player->activate();
        rt::navigateToURL(rt::make<rt::URLRequest>(url), rt::Null {});
    }
};

// Each address is http or https, in either letter case, with a nonempty host, and may carry user
// info, a port or a bracketed IPv6 host. The last one has shell metacharacters in its path, and it
// must reach the opener unchanged.
TEST(NavigateToURL, HandsHttpAndHttpsAddressesWithAHostToTheOpenerAsWritten)
{
    PlayerWithOpener p;
    const std::vector<std::string> good = {
        "http://ads.quindorra.example/adds/quindorra_adds_iphone.html",
        "https://shop.example/path?q=1&r=a;b#part",
        "HTTP://Shop.Example/",
        "http://user@host.example:8080/x",
        "http://[::1]:80/",
        "http://host.example/$(reboot)'\"`;|&<>",
    };
    for (const auto& url : good)
        p.navigate(url);
    // Comparing whole vectors checks order and exact text: the opener gets each address once, in
    // navigation order, as written (the upper-case scheme and host stay upper-case).
    EXPECT_EQ(p.opener.opened, good);
}

TEST(NavigateToURL, RefusesEverythingElseWithoutReachingTheOpener)
{
    PlayerWithOpener p;
    // Refused are: empty input, schemes other than http(s) in either case, a leading dash an
    // opener could read as an option, malformed authorities (missing slashes, empty host, host
    // missing before a port or after user info, a non-numeric port, an unclosed bracket),
    // whitespace or control bytes anywhere, DEL, and an address with no scheme. The NUL case gives
    // length 22 so the string keeps the NUL and the trailing x: 20 characters of prefix, then the
    // NUL, then x.
    const std::vector<std::string> bad = {
        "",
        "file:///etc/passwd",
        "FILE:///etc/passwd",
        "javascript:alert(1)",
        "data:text/html,<b>hi</b>",
        "quindorra://level/5",
        "mailto:someone@example.com",
        "ftp://host.example/file",
        "-http://host.example/",
        "--help",
        "http:host.example",
        "http:/host.example",
        "http://",
        "http:///path",
        "http://:80/",
        "http://user@/",
        "http://host.example:port/",
        "http://[::1/",
        " http://host.example/",
        "http://host.example/a b",
        "http://host.example/\n--new-window",
        "http://host.example/\t",
        std::string("http://host.example/\0x", 22),
        "http://host.example/\x1b[2J",
        "http://host.example/\x7f",
        "host.example/path",
    };
    for (const auto& url : bad)
        p.navigate(url);
    // If even one refused address got through, this list would not be empty.
    EXPECT_TRUE(p.opener.opened.empty());
}

TEST(NavigateToURL, NotesRefusedAddressesOnlyWhenDebugging)
{
    PlayerWithOpener p;
    // Cleared first so a debug setting inherited from the environment cannot make the quiet case
    // print.
    unsetenv("QUINDORRA_DEBUG");
    testing::internal::CaptureStderr();
    p.navigate("file:///etc/passwd");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv("QUINDORRA_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    // The address has an escape byte, so the test can check how the note prints it.
    p.navigate("javascript:x\x1b[2J");
    std::string note = testing::internal::GetCapturedStderr();
    unsetenv("QUINDORRA_DEBUG");
    // The note must spell the escape byte as the four characters \x1b, so the raw control byte
    // never reaches the terminal.
    EXPECT_NE(note.find("javascript:x\\x1b[2J"), std::string::npos) << note;
}

// A stand-in for xdg-open that writes how many arguments it got, and each,
// after the descriptors it has open.
struct OpenerScript {
    // The folder name has the test process's id in it, so test processes running side by side
    // never share a record.
    std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("quindorra-opener-" + std::to_string(::getpid()));
    std::filesystem::path script = dir / "open-url";
    std::filesystem::path record = dir / "record";
    std::filesystem::path descriptors = dir / "descriptors";

    OpenerScript()
    {
        std::filesystem::create_directories(dir);
        // The script lists its own open descriptors first. It then writes the argument count and
        // each argument, one per line, to a temporary file and renames that file into place. The
        // record therefore only ever appears whole, so recorded() cannot read half of it.
        std::ofstream(script) << "#!/bin/sh\nls /proc/$$/fd > " << descriptors
                              << "\nprintf '%s\\n' \"$#\" \"$@\" > " << record << ".tmp && mv " << record
                              << ".tmp " << record << "\n";
        // owner_all gives the owner read, write and execute; without execute the opener could not
        // start the script.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // Removes the script, both records and any file that a shell injection would have created.
    ~OpenerScript() { std::filesystem::remove_all(dir); }

    // What the script recorded, once it has run (a few seconds at most).
    std::string recorded()
    {
        // The program may still be running when open returns, so the record is polled every 5 ms
        // for up to 5 seconds. If it never appears, reading the missing file gives an empty
        // string.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::stringstream text;
        text << std::ifstream(record).rdbuf();
        return text.str();
    }
};

TEST(SystemUrlOpener, StartsTheProgramWithTheAddressAsItsOneArgument)
{
    OpenerScript opener;
    // What a shell would run: touch the file "pwned".
    std::string url
        = "http://shop.example/a;b&c=$(touch${IFS}" + (opener.dir / "pwned").string() + ")'x'\"y\"`z`|w";
    {
        // Scoped so the opener is destroyed before the check for "pwned" below.
        platform::SystemUrlOpener system(opener.script.string());
        system.open(url);
        // "1" followed by the address shows the program got exactly one argument, the whole
        // address, with its semicolon, ampersand, $( ), quotes and backticks intact.
        EXPECT_EQ(opener.recorded(), "1\n" + url + "\n");
    }
    // Had a shell parsed the address, $(touch${IFS}…) would have created this file; ${IFS} stands
    // in for the space the address cannot contain.
    EXPECT_FALSE(std::filesystem::exists(opener.dir / "pwned"));
}

TEST(SystemUrlOpener, TheProgramKeepsNoneOfTheGamesDescriptors)
{
    OpenerScript opener;
    // Numbered far above what the shell and the test use on their own.
    int devNull = ::open("/dev/null", O_RDONLY);
    // F_DUPFD returns the lowest free descriptor at or above 200, without close-on-exec. The child
    // would therefore keep it unless the opener itself shuts it out.
    int game = ::fcntl(devNull, F_DUPFD, 200);
    ::close(devNull);
    // Fails early if no descriptor at 200 or above was available, since the check below would then
    // prove nothing.
    ASSERT_GE(game, 200);
    platform::SystemUrlOpener system(opener.script.string());
    system.open("http://shop.example/");
    // The script writes the descriptor list before the record, so a record means the list is
    // complete.
    ASSERT_FALSE(opener.recorded().empty());
    std::stringstream open;
    open << std::ifstream(opener.descriptors).rdbuf();
    const std::string descriptors = open.str(), descriptor = std::to_string(game);
    // ls writes one name per line into a file. Putting a newline in front lets the first line
    // match too, and keeps 200 from matching inside 1200 or 2000.
    EXPECT_EQ(("\n" + descriptors).find("\n" + descriptor + "\n"), std::string::npos) << descriptors;
    ::close(game);
}

TEST(SystemUrlOpener, RefusesWhatIsNotABrowserAddressAndSurvivesAMissingProgram)
{
    OpenerScript opener;
    platform::SystemUrlOpener system(opener.script.string());
    // Both addresses must be refused before anything starts. The 100 ms pause gives a wrongly
    // started script time to write its record.
    system.open("--help");
    system.open("file:///etc/passwd");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(opener.record));

    // For a program that does not exist, open must return and say something on stderr.
    platform::SystemUrlOpener missing((opener.dir / "no-such-program").string());
    testing::internal::CaptureStderr();
    missing.open("http://shop.example/");
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

} // namespace
