#include "banner/ProcessLimits.h"

namespace banner {

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space
// for their shadow memory at start-up; under any limit they could not
// allocate at all. The sanitized builds are for tests, which keep within the
// other limits.
bool limitAddressSpace(size_t)
{
    return true;
}

} // namespace banner
