#include "banner/Confinement.h"

#include "banner/Landlock.h"
#include "banner/SyscallFilter.h"

#include <curl/curl.h>

#include <sys/prctl.h>

#include <algorithm>
#include <charconv>

namespace banner {

namespace {

// What the page engine reads once it runs: shared libraries loaded late
// (name-service modules, character set converters) and their cache; the
// fonts; the certificates and settings of the TLS libraries; the files of
// name resolution. Nothing of the player's, nothing writable.
constexpr const char* kReadable[] = {
    "/usr/lib", "/lib", "/lib64", "/etc/ld.so.cache", // libraries
    "/usr/share/fonts", // fonts
    "/etc/ssl", "/usr/share/ca-certificates", "/etc/gnutls", // TLS
    "/etc/hosts", "/etc/resolv.conf", "/etc/nsswitch.conf", "/etc/host.conf", "/etc/gai.conf",
    "/etc/services", // name resolution
};

constexpr uint16_t kWebPorts[] = { 80, 443 };
constexpr uint16_t kNameServerPort = 53; // over TCP when an answer is too long for UDP

std::optional<uint16_t> portOf(const std::string& url)
{
    CURLU* parsed = curl_url();
    char* port = nullptr;
    std::optional<uint16_t> found;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK
        && curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        uint16_t number = 0;
        std::string_view text(port);
        if (std::from_chars(text.data(), text.data() + text.size(), number).ptr == text.data() + text.size())
            found = number;
    }
    curl_free(port);
    curl_url_cleanup(parsed);
    return found;
}

// The port a host mapping "host:port:connect-to-host:connect-to-port" connects to.
std::optional<uint16_t> connectToPortOf(std::string_view mapping)
{
    std::string_view port = mapping.substr(mapping.rfind(':') + 1);
    uint16_t number = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (port.empty() || error != std::errc() || end != port.data() + port.size())
        return std::nullopt;
    return number;
}

} // namespace

ConfinementRules confinementRulesFor(const web::PageRequest& request)
{
    ConfinementRules rules;
    rules.readable.assign(std::begin(kReadable), std::end(kReadable));
    rules.tcpPorts.assign(std::begin(kWebPorts), std::end(kWebPorts));
    rules.tcpPorts.push_back(kNameServerPort);
    if (auto port = portOf(request.url))
        rules.tcpPorts.push_back(*port);
    for (const std::string& mapping : request.options.connectTo)
        if (auto port = connectToPortOf(mapping))
            rules.tcpPorts.push_back(*port);
    std::sort(rules.tcpPorts.begin(), rules.tcpPorts.end());
    rules.tcpPorts.erase(std::unique(rules.tcpPorts.begin(), rules.tcpPorts.end()), rules.tcpPorts.end());
    return rules;
}

std::optional<ConfinementLayers> confineThisProcess(const ConfinementRules& rules)
{
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return std::nullopt;
    // Landlock first: once the filter is in, its own calls are refused.
    auto layers = restrictWithLandlock(rules, landlockVersion());
    if (!layers || !filterSystemCalls())
        return std::nullopt;
    return layers;
}

std::string describe(const ConfinementLayers& layers)
{
    std::string text = "no new privileges, system call filter, ";
    if (layers.landlockVersion == 0)
        return text + "no Landlock";
    text += "Landlock " + std::to_string(layers.landlockVersion) + " (files";
    if (layers.tcpPorts)
        text += ", TCP ports";
    if (layers.scoping)
        text += ", scoping";
    return text + ")";
}

} // namespace banner
