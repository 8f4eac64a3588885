/*
 * Resolves an href or src against a page's address. The reference is trimmed first, and one that
 * already has a scheme is returned unchanged. Otherwise libcurl's URL handle is set to the base
 * and then to the reference, so the second set resolves relative to the first.
 */
#include "banner/Address.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace banner {

namespace {

std::string trimmed(const std::string& s)
{
    const char* space = " \t\n\r\f";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    // For example, "  a b \n" gives "a b".
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool hasScheme(const std::string& s)
{
    size_t colon = s.find(':');
    // A scheme is a letter, then letters, digits, '+', '-' or '.', then a colon. "mailto:x" has
    // one; "/a:b" and "./x" do not.
    if (colon == 0 || colon == std::string::npos || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = s[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> resolveAddress(const std::string& base, const std::string& reference)
{
    std::string ref = trimmed(reference);
    if (hasScheme(ref))
        return ref;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    // A base that does not parse, or a reference that cannot be resolved against it, gives none.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK
        || curl_url_set(url.get(), CURLUPART_URL, ref.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        return std::nullopt;
    std::string resolved = text;
    // The text from curl_url_get belongs to curl and is copied before it is freed.
    curl_free(text);
    return resolved;
}

} // namespace banner
