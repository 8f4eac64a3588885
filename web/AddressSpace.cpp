/*
 * Sets the soft and hard address-space limits alike, so the process cannot raise it again; false
 * if refused.
 */
#include "web/ProcessLimits.h"

#include <sys/resource.h>

namespace web {

bool limitAddressSpace(size_t bytes)
{
    rlimit value { bytes, bytes };
    return ::setrlimit(RLIMIT_AS, &value) == 0;
}

} // namespace web
