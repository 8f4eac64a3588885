#pragma once

// Bounded HTTP(S) GETs for one page load, made on the calling (worker)
// thread: http and https only, also after redirects; at most
// `maxRedirects` redirects; every transfer ends by the load's deadline; a
// body over its size limit, an error status (400 and up) or any transfer
// error is a failure. A load the game no longer wants ends with the page
// program that makes it.
//
// Once one of its connections has gone to a public address
// (NetworkAddress.h), a fetcher connects to no address that is not public:
// a page from the internet can neither redirect to the local network nor
// pull pictures or style sheets from it. A page from the local network may
// use the local network.

#include "web/messages/FetchOptions.h"

#include <optional>
#include <string>

struct curl_slist;

namespace banner {

class Fetcher {
public:
    struct Response {
        std::string body;
        std::string url; // after redirects: what relative addresses resolve against
    };

    // The deadline starts now.
    explicit Fetcher(const web::FetchOptions& options);
    ~Fetcher();
    Fetcher(const Fetcher&) = delete;
    Fetcher& operator=(const Fetcher&) = delete;

    std::optional<Response> get(const std::string& url, size_t maxBytes);
    // Whether the last `get` failed because its body was over its size.
    bool lastWasTooLarge() const { return lastWasTooLarge_; }

private:
    struct Transfer;
    friend struct Connections;

    const web::FetchOptions& options_;
    std::chrono::steady_clock::time_point deadline_;
    void* curl_; // CURL*
    curl_slist* connectTo_ = nullptr;
    bool reachedPublic_ = false;
    bool lastWasTooLarge_ = false;
};

} // namespace banner
