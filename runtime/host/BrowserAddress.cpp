/*
 * Decides whether a string may go to the system browser by checking the characters, the scheme,
 * the "//" marker and the host in order, rejecting at the first failure. hostOf strips any user
 * part and a numeric port, and returns an empty view for a malformed authority, which the caller
 * treats as no host.
 */
#include "runtime/host/BrowserAddress.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The host of an authority "user@host:port", with brackets kept for IPv6;
// empty when the authority is malformed.
std::string_view hostOf(std::string_view authority)
{
    // The last '@' ends the user part, so "a@b@host" leaves "host".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':'))
            return {};
        // "user@[::1]:8080" gives host "[::1]" and port "8080"; "[::1]x" is rejected.
        port = rest.empty() ? rest : rest.substr(1);
    } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    // An empty port passes isDigits, so "host:" yields "host"; "host:80a" yields no host.
    return isDigits(port) ? host : std::string_view {};
}

} // namespace

bool isBrowserAddress(std::string_view address)
{
    if (address.empty() || address.front() == '-')
        return false;
    if (std::any_of(address.begin(), address.end(), [](char c) {
            auto byte = static_cast<unsigned char>(c);
            // Space counts as a control byte here; bytes from 0x80 up, such as UTF-8 sequences,
            // are allowed.
            return byte <= 0x20 || byte == 0x7f;
        }))
        return false;
    size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view scheme = address.substr(0, colon);
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https"))
        return false;
    std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//"))
        return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host = hostOf(authority);
    return !host.empty() && host != "[]";
}

} // namespace rt
