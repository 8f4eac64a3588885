// The fetcher's bounds: every way a page can fail to arrive ends in a
// failure, not a hang, and the host mapping that tests rely on works.

#include "LoopbackServer.h"

#include "banner/Fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>

namespace {

using harness::LoopbackServer;

TEST(Fetcher, GetsAPageAndReportsWhereRedirectsEnded)
{
    LoopbackServer server;
    server.page("/page.html", "<p>hello</p>");
    // The redirect target is relative, and the result's url must be the final address after
    // resolving it, not the address asked for.
    server.handle(
        "/old.html", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page.html"); });
    web::FetchOptions options;
    banner::Fetcher fetcher(options);

    // The second argument caps the page size, here 1 << 20 = 1048576 bytes.
    auto direct = fetcher.get(server.url("/page.html"), 1 << 20);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->body, "<p>hello</p>");
    auto moved = fetcher.get(server.url("/old.html"), 1 << 20);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->url, server.url("/page.html"));
}

TEST(Fetcher, ConnectsToTheMappedAddressButAsksForTheNamedHost)
{
    LoopbackServer server;
    std::mutex mutex; // the server's thread writes what it was asked
    std::string askedHost;
    server.handle("/adds/page.html", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        askedHost = req.get_header_value("Host");
        res.set_content("ad", "text/html");
    });
    web::FetchOptions options;
    // connectTo sends connections for this name to the test server. The Host check below shows the
    // mapping changes only where the fetcher connects, not what it asks for.
    options.connectTo = { server.connectTo("ads.quindorra.example") };
    banner::Fetcher fetcher(options);

    auto page = fetcher.get("http://ads.quindorra.example/adds/page.html", 1 << 20);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "ad");
    // Locked again because the handler wrote askedHost on the server's thread.
    std::lock_guard lock(mutex);
    EXPECT_EQ(askedHost, "ads.quindorra.example");
}

// One way to fail: name labels the instance, setUp serves pages and returns the address to fetch,
// and limit can tighten the options (by default it leaves them alone).
struct FailureCase {
    const char* name;
    std::function<std::string(LoopbackServer&)> setUp; // serves what it needs, gives the address to get
    std::function<void(web::FetchOptions&)> limit = [](web::FetchOptions&) {};
};

// Lets gtest print a case by its name rather than as raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FetcherFailure : public testing::TestWithParam<FailureCase> { };

TEST_P(FetcherFailure, EndsInAFailure)
{
    LoopbackServer server;
    web::FetchOptions options;
    // The options are adjusted before the fetcher is built with them, and get is capped by the
    // same pageBytes.
    GetParam().limit(options);
    std::string url = GetParam().setUp(server);
    banner::Fetcher fetcher(options);
    EXPECT_FALSE(fetcher.get(url, options.pageBytes));
}

INSTANTIATE_TEST_SUITE_P(Bounds, FetcherFailure,
    testing::Values(FailureCase { "NotFound", [](LoopbackServer& s) { return s.url("/missing.html"); } },
        FailureCase { "ServerError",
            [](LoopbackServer& s) {
                s.handle("/broken.html", [](const httplib::Request&, httplib::Response& res) {
                    res.status = 500;
                    res.set_content("oops", "text/html");
                });
                return s.url("/broken.html");
            } },
        FailureCase { "PageOverTheCap",
            [](LoopbackServer& s) {
                // One byte more than 1 << 20.
                s.page("/huge.html", std::string((1 << 20) + 1, 'x'));
                return s.url("/huge.html");
            } },
        FailureCase { "RedirectLoop",
            [](LoopbackServer& s) {
                s.handle("/loop.html",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop.html"); });
                return s.url("/loop.html");
            } },
        FailureCase { "RedirectToAFile",
            [](LoopbackServer& s) {
                s.handle("/away.html", [](const httplib::Request&, httplib::Response& res) {
                    // The server itself sends a redirect to a file address; the fetch must still
                    // end in failure.
                    res.set_redirect("file:///etc/hostname");
                });
                return s.url("/away.html");
            } },
        FailureCase { "FileAddress", [](LoopbackServer&) { return std::string("file:///etc/hostname"); } },
        FailureCase { "OtherScheme", [](LoopbackServer&) { return std::string("ftp://127.0.0.1/x"); } },
        FailureCase { "NothingListening",
            [](LoopbackServer&) {
                int port;
                {
                    // The inner server is destroyed when its block ends, so its port is free and
                    // nothing listens there when the fetch is made.
                    LoopbackServer closed;
                    port = closed.port();
                }
                return "http://127.0.0.1:" + std::to_string(port) + "/";
            } },
        // The server would answer after 1.5 s; only the deadline can make this fail.
        FailureCase { "SlowServer",
            [](LoopbackServer& s) {
                s.handle("/slow.html", [](const httplib::Request&, httplib::Response& res) {
                    // Sleeps 1.5 s against a 300 ms total deadline set below.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    res.set_content("late", "text/html");
                });
                return s.url("/slow.html");
            },
            [](web::FetchOptions& o) { o.totalTimeout = std::chrono::milliseconds(300); } }),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(Fetcher, FollowsNoMoreThanTheRedirectLimit)
{
    LoopbackServer server;
    server.handle("/loop.html",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop.html"); });
    web::FetchOptions options;
    banner::Fetcher fetcher(options);
    EXPECT_FALSE(fetcher.get(server.url("/loop.html"), options.pageBytes));
    // The loop never ends on its own. The server sees the first request plus one per redirect
    // followed, so exactly maxRedirects + 1 requests.
    EXPECT_EQ(server.hits("/loop.html"), options.maxRedirects + 1);
}

// The page's server counts as public; 127.0.0.2 stands for the local
// network, reached under names that look public.
struct PublicAndPrivate {
    LoopbackServer site;
    // A second loopback address, so the site and the local network can be told apart by address.
    LoopbackServer local { "127.0.0.2" };
    web::FetchOptions options;

    PublicAndPrivate()
    {
        // Only the site's own loopback address is counted as public.
        options.countAsPublic = { site.address() };
        // A private IPv4 address, a link-local address and a plain name all lead to the local
        // server. Any request that reached it would show up as a hit on "/".
        options.connectTo = { local.connectTo("10.0.0.1"), local.connectTo("169.254.169.254"),
            local.connectTo("router.example") };
        local.page("/", "secret");
    }
};

TEST(Fetcher, APublicPageReachesNothingPrivateByRedirectOrAfterwards)
{
    PublicAndPrivate net;
    for (const char* target : { "http://10.0.0.1/", "http://169.254.169.254/", "http://router.example/" })
        net.site.handle(std::string("/to/") + target,
            [target](const httplib::Request&, httplib::Response& res) { res.set_redirect(target); });
    net.site.page("/page.html", "public");
    banner::Fetcher fetcher(net.options);
    for (const char* target : { "http://10.0.0.1/", "http://169.254.169.254/", "http://router.example/" })
        EXPECT_FALSE(fetcher.get(net.site.url(std::string("/to/") + target), 1 << 20)) << target;
    EXPECT_TRUE(fetcher.get(net.site.url("/page.html"), 1 << 20));
    // Even after a public page has been fetched, direct requests for a mapped private name or the
    // local server's own address are refused.
    EXPECT_FALSE(fetcher.get("http://10.0.0.1/", 1 << 20));
    EXPECT_FALSE(fetcher.get(net.local.url("/"), 1 << 20));
    // No hits at all shows each refusal came before a connection was made, not after a reply.
    EXPECT_EQ(net.local.hits("/"), 0);
}

TEST(Fetcher, APageFromTheLocalNetworkMayUseIt)
{
    PublicAndPrivate net;
    net.options.countAsPublic.clear();
    net.site.handle("/to-local",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://10.0.0.1/"); });
    banner::Fetcher fetcher(net.options);
    auto page = fetcher.get(net.site.url("/to-local"), 1 << 20);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "secret");
    // A direct request for the link-local name succeeds as well.
    EXPECT_TRUE(fetcher.get("http://169.254.169.254/", 1 << 20));
}

} // namespace
