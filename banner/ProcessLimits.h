#pragma once

// Limits the page program puts on itself before it reads any page, so that
// whatever a page makes the layout do ends in the program's death, never
// in the game's. It cannot raise them again.

#include "web/messages/FetchOptions.h"

#include <sys/types.h>

namespace banner {

// Processor time, address space (not in sanitized builds, whose shadow
// memory takes terabytes of it), no core files, and SIGKILL when the game
// goes. False when a limit cannot be set, or the game is gone already.
bool limitThisProcess(const web::FetchOptions& options, pid_t game);

// The address space alone (AddressSpace.cpp, or AddressSpaceSanitized.cpp).
bool limitAddressSpace(size_t bytes);

} // namespace banner
