// Which addresses count as public: one row for each range of the
// special-purpose registries that is not, with its neighbours that are.

#include "banner/NetworkAddress.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

namespace {

// Turns an address written as text into a socket address of the family its form names. IPv4 is
// tried first, so a dotted quad never reaches the IPv6 parser. Text that neither parser takes
// fails the test with the text in the message, and the storage comes back all zero, family
// included.
sockaddr_storage parsed(const std::string& text)
{
    // Zeroed so that, whichever family is filled in, the port and every field other than the
    // address and family stay zero.
    sockaddr_storage address {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1)
        v4->sin_family = AF_INET;
    else if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1)
        v6->sin6_family = AF_INET6;
    else
        ADD_FAILURE() << text;
    return address;
}

// The range is only a label for failure messages; the addresses listed under it decide what is
// tested.
struct Row {
    const char* range;
    std::vector<const char*> inside; // not public
    std::vector<const char*> beside; // public
};

const Row kRanges[] = {
    { "0.0.0.0/8 this network", { "0.0.0.0", "0.1.2.3" }, { "1.0.0.0" } },
    { "10.0.0.0/8 private", { "10.0.0.1", "10.255.255.255" }, { "9.255.255.255", "11.0.0.1" } },
    { "100.64.0.0/10 shared", { "100.64.0.1", "100.100.100.100", "100.127.255.255" },
        { "100.63.255.255", "100.128.0.0" } },
    { "127.0.0.0/8 loopback", { "127.0.0.1", "127.255.0.9" }, { "128.0.0.1" } },
    { "169.254.0.0/16 link-local", { "169.254.169.254", "169.254.0.1" }, { "169.253.255.255", "169.255.0.1" } },
    { "172.16.0.0/12 private", { "172.16.0.1", "172.31.255.255" }, { "172.15.255.255", "172.32.0.1" } },
    { "192.0.0.0/24 protocol assignments", { "192.0.0.8", "192.0.0.255" }, { "192.0.1.0" } },
    { "192.0.2.0/24 documentation", { "192.0.2.1" }, { "192.0.3.1" } },
    { "192.88.99.0/24 6to4 relay", { "192.88.99.1" }, { "192.88.98.1" } },
    { "192.168.0.0/16 private", { "192.168.0.1", "192.168.255.255" }, { "192.167.255.255", "192.169.0.1" } },
    { "198.18.0.0/15 benchmarking", { "198.18.0.1", "198.19.255.255" }, { "198.17.255.255", "198.20.0.0" } },
    { "198.51.100.0/24 documentation", { "198.51.100.7" }, { "198.51.101.7" } },
    { "203.0.113.0/24 documentation", { "203.0.113.9" }, { "203.0.112.9" } },
    { "224.0.0.0/4 multicast", { "224.0.0.1", "239.255.255.255" }, { "223.255.255.255" } },
    { "240.0.0.0/4 reserved", { "240.0.0.1", "255.255.255.255" }, {} },
    { "::/128 and ::1/128, IPv4-compatible ::/96", { "::", "::1", "::10.0.0.1", "::2" }, { "::8.8.8.8" } },
    { "::ffff:0:0/96 mapped", { "::ffff:10.0.0.1", "::ffff:127.0.0.1", "::ffff:169.254.169.254" },
        { "::ffff:8.8.8.8" } },
    { "64:ff9b::/96 NAT64", { "64:ff9b::7f00:1", "64:ff9b::a00:1", "64:ff9b::6440:1" }, { "64:ff9b::808:808" } },
    { "64:ff9b:1::/48 NAT64 for local use", { "64:ff9b:1::808:808" }, { "64:ff9b:2::1" } },
    { "2002::/16 6to4", { "2002:7f00:1::", "2002:a00:1::1", "2002:c0a8:101::" }, { "2002:808:808::1" } },
    { "100::/64 discard", { "100::1" }, { "100:0:0:1::1" } },
    { "2001::/32 Teredo", { "2001::1", "2001:0:4136:e378::1" }, { "2001:4860::8888" } },
    { "2001:2::/48 benchmarking", { "2001:2::1" }, { "2001:3::1" } },
    { "2001:10::/28 and 2001:20::/28 ORCHID", { "2001:10::1", "2001:20::1" }, { "2001:30::1" } },
    { "2001:db8::/32 documentation", { "2001:db8::1" }, { "2001:db9::1" } },
    { "3fff::/20 documentation", { "3fff::1", "3fff:fff::1" }, { "3fff:1000::1" } },
    { "fc00::/7 unique local", { "fc00::1", "fd12:3456::1" }, { "fb00::1" } },
    { "fe80::/10 link-local", { "fe80::1", "febf::1" }, {} },
    { "fec0::/10 site-local", { "fec0::1", "feff::1" }, {} },
    { "ff00::/8 multicast", { "ff02::1" }, { "2606:4700::1111", "2a00:1450::1" } },
};

TEST(NetworkAddress, OnlyAddressesTheInternetReachesArePublic)
{
    // EXPECT rather than ASSERT, so every row is checked even after one fails.
    for (const Row& row : kRanges) {
        for (const char* text : row.inside) {
            sockaddr_storage address = parsed(text);
            EXPECT_FALSE(banner::isPublicAddress(reinterpret_cast<sockaddr*>(&address))) << row.range << ": " << text;
        }
        for (const char* text : row.beside) {
            sockaddr_storage address = parsed(text);
            EXPECT_TRUE(banner::isPublicAddress(reinterpret_cast<sockaddr*>(&address))) << row.range << ": " << text;
            EXPECT_EQ(banner::numericAddress(reinterpret_cast<sockaddr*>(&address)), text);
        }
    }
}

} // namespace
