#pragma once

// The Landlock layer of the page program's confinement (Confinement.h).

#include "banner/Confinement.h"

#include <optional>

namespace banner {

// The Landlock version the kernel offers; 0 when it has none (or it is off).
int landlockVersion();

// Restricts the calling thread, and the threads and processes it makes
// later, to reading `rules.readable` and connecting to `rules.tcpPorts`,
// as far as `version` can say it. None when a rule cannot be put in place.
std::optional<ConfinementLayers> restrictWithLandlock(const ConfinementRules& rules, int version);

} // namespace banner
