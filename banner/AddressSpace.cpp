/*
 * Caps the process's address space, soft and hard limit alike; false when refused.
 */
#include "banner/ProcessLimits.h"

#include <sys/resource.h>

namespace banner {

bool limitAddressSpace(size_t bytes)
{
    rlimit value { bytes, bytes };
    return ::setrlimit(RLIMIT_AS, &value) == 0;
}

} // namespace banner
