#pragma once

// Which addresses a page from the public internet may reach. As browsers
// refuse it, a page served from a public address may not make the game
// connect to the machine itself or to the local network: loopback, private
// (10/8, 172.16/12, 192.168/16, fc00::/7), link-local (169.254/16,
// fe80::/10) and unspecified addresses are not public. IPv4 addresses
// mapped into IPv6 count as the IPv4 address they carry.

#include <sys/socket.h>

#include <string>
#include <vector>

namespace web {

bool isPublicAddress(const sockaddr* address);

// The address in its numeric text form ("10.0.0.1", "fe80::1"); empty for
// anything but IPv4 and IPv6.
std::string numericAddress(const sockaddr* address);

} // namespace web
