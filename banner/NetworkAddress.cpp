#include "banner/NetworkAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace banner {

namespace {

struct V4Range {
    uint32_t network; // host byte order
    int bits;
};

// Not reachable on the internet.
constexpr V4Range kNotPublicV4[] = {
    { 0x00000000, 8 }, // "this network", 0.0.0.0 among it
    { 0x0a000000, 8 }, // private
    { 0x64400000, 10 }, // shared address space (carrier-grade NAT)
    { 0x7f000000, 8 }, // loopback
    { 0xa9fe0000, 16 }, // link-local
    { 0xac100000, 12 }, // private
    { 0xc0000000, 24 }, // protocol assignments
    { 0xc0000200, 24 }, // documentation (TEST-NET-1)
    { 0xc0586300, 24 }, // 6to4 relay anycast, deprecated
    { 0xc0a80000, 16 }, // private
    { 0xc6120000, 15 }, // benchmarking
    { 0xc6336400, 24 }, // documentation (TEST-NET-2)
    { 0xcb007100, 24 }, // documentation (TEST-NET-3)
    { 0xe0000000, 4 }, // multicast
    { 0xf0000000, 4 }, // reserved, the broadcast address among it
};

bool isPublicV4(uint32_t a)
{
    return std::none_of(std::begin(kNotPublicV4), std::end(kNotPublicV4),
        [a](const V4Range& r) { return (a >> (32 - r.bits)) == (r.network >> (32 - r.bits)); });
}

struct V6Prefix {
    std::array<uint8_t, 16> network;
    int bits;
};

// Not reachable on the internet, whatever follows the prefix.
const V6Prefix kNotPublicV6[] = {
    { { 0x00, 0x64, 0xff, 0x9b, 0x00, 0x01 }, 48 }, // NAT64 for local use
    { { 0x01, 0x00 }, 64 }, // discard-only
    { { 0x20, 0x01, 0x00, 0x00 }, 32 }, // Teredo
    { { 0x20, 0x01, 0x00, 0x02, 0x00, 0x00 }, 48 }, // benchmarking
    { { 0x20, 0x01, 0x00, 0x10 }, 28 }, // ORCHID, deprecated
    { { 0x20, 0x01, 0x00, 0x20 }, 28 }, // ORCHIDv2
    { { 0x20, 0x01, 0x0d, 0xb8 }, 32 }, // documentation
    { { 0x3f, 0xff }, 20 }, // documentation
    { { 0xfc }, 7 }, // unique local
    { { 0xfe, 0x80 }, 10 }, // link-local
    { { 0xfe, 0xc0 }, 10 }, // site-local, deprecated
    { { 0xff }, 8 }, // multicast
};

bool hasPrefix(const uint8_t* a, const V6Prefix& p)
{
    int whole = p.bits / 8, rest = p.bits % 8;
    if (std::memcmp(a, p.network.data(), size_t(whole)) != 0)
        return false;
    uint8_t mask = uint8_t(0xff << (8 - rest));
    return rest == 0 || (a[whole] & mask) == (p.network[size_t(whole)] & mask);
}

uint32_t v4At(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

bool isPublicV6(const in6_addr& address)
{
    const uint8_t* b = address.s6_addr;
    // IPv4 mapped (::ffff:0:0/96), IPv4 compatible (::/96, with :: and ::1
    // among it) and NAT64's well-known prefix (64:ff9b::/96): the last 32 bits.
    static const uint8_t mapped[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };
    static const uint8_t compatible[12] = {};
    static const uint8_t nat64[12] = { 0, 0x64, 0xff, 0x9b };
    for (const uint8_t* prefix : { mapped, compatible, nat64 })
        if (std::memcmp(b, prefix, 12) == 0)
            return isPublicV4(v4At(b + 12));
    if (b[0] == 0x20 && b[1] == 0x02) // 6to4 (2002::/16): the next 32 bits
        return isPublicV4(v4At(b + 2));
    return std::none_of(std::begin(kNotPublicV6), std::end(kNotPublicV6),
        [b](const V6Prefix& p) { return hasPrefix(b, p); });
}

} // namespace

bool isPublicAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return isPublicV4(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
    if (address->sa_family == AF_INET6)
        return isPublicV6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return false;
}

std::string numericAddress(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

} // namespace banner
