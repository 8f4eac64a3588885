#include "banner/Fetcher.h"

#include <curl/curl.h>

#include "banner/NetworkAddress.h"

#include <sys/socket.h>

#include <algorithm>
#include <mutex>

namespace banner {

namespace {

void initialiseCurlOnce()
{
    // curl's global set-up is not safe to race with other threads' first use.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Decided by the address curl is about to connect to, after any name
// lookup or mapping, so a name that points somewhere private is caught.
struct Connections {
    static curl_socket_t open(void* self, curlsocktype, curl_sockaddr* address);
};

curl_socket_t Connections::open(void* self, curlsocktype, curl_sockaddr* address)
{
    auto* fetcher = static_cast<Fetcher*>(self);
    const auto& publicOnes = fetcher->options_.countAsPublic;
    bool isPublic = isPublicAddress(&address->addr)
        || std::find(publicOnes.begin(), publicOnes.end(), numericAddress(&address->addr))
            != publicOnes.end();
    if (!isPublic && fetcher->reachedPublic_)
        return CURL_SOCKET_BAD;
    fetcher->reachedPublic_ = fetcher->reachedPublic_ || isPublic;
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

struct Fetcher::Transfer {
    std::string body;
    size_t maxBytes;
    bool tooLarge = false;

    static size_t write(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (t->body.size() + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0; // aborts the transfer
        }
        t->body.append(data, bytes);
        return bytes;
    }
};

Fetcher::Fetcher(const web::FetchOptions& options)
    : options_(options)
    , deadline_(std::chrono::steady_clock::now() + options.totalTimeout)
{
    initialiseCurlOnce();
    curl_ = curl_easy_init();
    for (const std::string& entry : options_.connectTo)
        connectTo_ = curl_slist_append(connectTo_, entry.c_str());
}

Fetcher::~Fetcher()
{
    curl_easy_cleanup(curl_);
    curl_slist_free_all(connectTo_);
}

std::optional<Fetcher::Response> Fetcher::get(const std::string& url, size_t maxBytes)
{
    using namespace std::chrono;
    lastWasTooLarge_ = false;
    auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now());
    if (!curl_ || left.count() <= 0)
        return std::nullopt;

    Transfer transfer { {}, maxBytes };
    CURL* curl = curl_;
    curl_easy_reset(curl);
    // Every option is a limit or a safeguard: a libcurl that refuses one
    // (too old, or built without it) must not load without it.
    CURLcode set = CURLE_OK;
    auto option = [&](CURLoption which, auto value) {
        if (set == CURLE_OK)
            set = curl_easy_setopt(curl, which, value);
    };
    option(CURLOPT_URL, url.c_str());
    option(CURLOPT_PROTOCOLS_STR, "http,https");
    option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    option(CURLOPT_FOLLOWLOCATION, 1L);
    option(CURLOPT_MAXREDIRS, options_.maxRedirects);
    option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    option(CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    option(CURLOPT_FAILONERROR, 1L);
    // Signals would reach the whole program; timeouts work without them.
    option(CURLOPT_NOSIGNAL, 1L);
    // A transfer given up while the name is still being looked up would
    // otherwise wait for the system's resolver, which can take half a minute
    // with unreachable name servers: past the deadline. The lookup's thread
    // is left to end on its own.
    option(CURLOPT_QUICK_EXIT, 1L);
    option(CURLOPT_ACCEPT_ENCODING, "");
    option(CURLOPT_USERAGENT, "Quindorra/1.0");
    option(CURLOPT_CONNECT_TO, connectTo_);
    option(CURLOPT_OPENSOCKETFUNCTION, &Connections::open);
    option(CURLOPT_OPENSOCKETDATA, this);
    option(CURLOPT_WRITEFUNCTION, &Transfer::write);
    option(CURLOPT_WRITEDATA, &transfer);
    if (set != CURLE_OK)
        return std::nullopt;

    CURLcode result = curl_easy_perform(curl);
    lastWasTooLarge_ = transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
    if (result != CURLE_OK)
        return std::nullopt;
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    return Response { std::move(transfer.body), effective ? effective : url };
}

} // namespace banner
