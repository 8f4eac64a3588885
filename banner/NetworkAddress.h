#pragma once

// Which addresses a page from the public internet may reach. As browsers
// refuse it, a page served from a public address may not make the game
// connect to the machine itself, to the local network, or to any address
// that the special-purpose registries of IPv4 and IPv6 do not count as
// reachable on the internet: "this network", loopback, private, shared
// (carrier-grade NAT), link-local, the protocol assignments, documentation,
// benchmarking, multicast and reserved ranges; and unique local,
// site-local, discard and documentation IPv6. IPv6 addresses that carry an
// IPv4 address (mapped, compatible, NAT64's well-known prefix, 6to4) count
// as the IPv4 address they carry; the local-use NAT64 prefix and Teredo
// are not public.

#include <sys/socket.h>

#include <string>
#include <vector>

namespace banner {

bool isPublicAddress(const sockaddr* address);

// The address in its numeric text form ("10.0.0.1", "fe80::1"); empty for
// anything but IPv4 and IPv6.
std::string numericAddress(const sockaddr* address);

} // namespace banner
