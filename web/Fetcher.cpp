#include "web/Fetcher.h"

#include <curl/curl.h>

#include <mutex>

namespace web {

namespace {

void initialiseCurlOnce()
{
    // curl's global set-up is not safe to race with other threads' first use.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct Fetcher::Transfer {
    std::string body;
    size_t maxBytes;
    const std::function<bool()>* cancelled;

    static size_t write(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (t->body.size() + bytes > t->maxBytes)
            return 0; // aborts the transfer: too large
        t->body.append(data, bytes);
        return bytes;
    }

    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return (*static_cast<Transfer*>(self)->cancelled)() ? 1 : 0;
    }
};

Fetcher::Fetcher(const FetchOptions& options, std::function<bool()> cancelled)
    : options_(options)
    , cancelled_(std::move(cancelled))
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
    auto left = duration_cast<milliseconds>(deadline_ - steady_clock::now());
    if (!curl_ || left.count() <= 0 || cancelled_())
        return std::nullopt;

    Transfer transfer { {}, maxBytes, &cancelled_ };
    CURL* curl = curl_;
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Signals would reach the whole program; timeouts work without them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A transfer given up while the name is still being looked up would
    // otherwise wait for the system's resolver, which can take half a minute
    // with unreachable name servers: past the deadline, and holding up the
    // program's exit. The lookup's thread is left to end on its own.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quindorra/1.0");
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo_);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    if (curl_easy_perform(curl) != CURLE_OK)
        return std::nullopt;
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    return Response { std::move(transfer.body), effective ? effective : url };
}

} // namespace web
