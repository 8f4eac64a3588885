#pragma once

// How the page program confines itself before it reads a byte from the
// network, the way browsers confine their renderers: whatever a page makes
// the HTML, CSS or image libraries do, the program can then read only the
// system files the page engine needs, write nothing, start no program, make
// no process but threads, reach no other process, and connect by TCP only
// to the ports its request allows. Layers:
// - no new privileges, ever (set-user-id programs stay powerless);
// - a system call filter (seccomp): an allow-list of what fetching,
//   layout and drawing need; any other call fails;
// - Landlock, at the best version the kernel offers: files, TCP ports,
//   and the scoping of abstract sockets and signals.
// The filter is required: without it the program loads nothing. Landlock,
// and each of its parts, is used where the kernel offers it.

#include "web/messages/PageMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace banner {

struct ConfinementRules {
    // Files and folders (with what is beneath them) the program may read.
    std::vector<std::string> readable;
    // TCP ports the program may connect to.
    std::vector<uint16_t> tcpPorts;
};

// What a page load needs: the system's libraries, fonts, certificates and
// name-resolution files, and the ports of the request's address, of its
// host mappings, of the web (80, 443) and of name servers (53).
ConfinementRules confinementRulesFor(const web::PageRequest& request);

// The layers in force once confined.
struct ConfinementLayers {
    int landlockVersion = 0; // 0: the kernel has no Landlock
    bool files = false, tcpPorts = false, scoping = false; // Landlock's parts in force
};

// Confines the calling process, which must not have started a thread yet.
// None when the system call filter cannot be put in place, or a layer the
// kernel offers fails: then the program must load nothing.
std::optional<ConfinementLayers> confineThisProcess(const ConfinementRules& rules);

// "no new privileges, system call filter, Landlock 7 (files, TCP ports, scoping)".
std::string describe(const ConfinementLayers& layers);

} // namespace banner
