/*
 * Sorts socket addresses into public or not by their prefixes, and formats them as numeric text.
 * IPv4 is tested in host byte order; IPv6 first rules out the unspecified and loopback addresses,
 * hands IPv4-mapped addresses to the IPv4 test, then rejects the unique-local and link-local
 * ranges. Every other family counts as not public.
 */
#include "web/NetworkAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstring>

namespace web {

namespace {

bool isPublicV4(uint32_t a) // host byte order
{
    auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    return !(in(0x00000000, 8) // "this network", 0.0.0.0 among it
        || in(0x7f000000, 8) // loopback
        || in(0x0a000000, 8) || in(0xac100000, 12) || in(0xc0a80000, 16) // private
        || in(0xa9fe0000, 16)); // link-local
}

bool isPublicV6(const in6_addr& a)
{
    const uint8_t* b = a.s6_addr;
    static const uint8_t zeros[16] = {};
    // First fifteen bytes zero with a last byte of 0 or 1 covers exactly :: and ::1.
    if (std::memcmp(b, zeros, 15) == 0 && (b[15] == 0 || b[15] == 1))
        return false; // unspecified, loopback
    static const uint8_t mapped[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };
    if (std::memcmp(b, mapped, 12) == 0)
        return isPublicV4(uint32_t(b[12]) << 24 | uint32_t(b[13]) << 16 | uint32_t(b[14]) << 8 | b[15]);
    if ((b[0] & 0xfe) == 0xfc)
        return false; // unique local
    if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80)
        return false; // link-local
    return true;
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
    // The buffer starts zeroed, so another family, or a failed inet_ntop, yields an empty string.
    return text;
}

} // namespace web
