#pragma once

// The system call filter of the page program's confinement (Confinement.h).

namespace banner {

// Allows the calling process, and every thread and process it makes later,
// only the system calls that fetching, layout and drawing need; any other
// fails with EPERM. False when the filter cannot be put in place.
bool filterSystemCalls();

} // namespace banner
