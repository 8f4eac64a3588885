#include "web/ProcessLimits.h"

namespace web {

// AddressSanitizer reserves terabytes of address space for its shadow
// memory at start-up; under any limit it could not allocate at all. The
// sanitized build is for tests, which keep within the other limits.
bool limitAddressSpace(size_t)
{
    return true;
}

} // namespace web
