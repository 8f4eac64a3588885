#include "runtime/Errors.h"

#include "diagnostics/Diagnostics.h"

#include <cstdio>
#include <cstdlib>

namespace rt {

void reportScriptError(const std::exception& e) noexcept
{
    try {
        // A script error says "Error #code: ..." already.
        diag::report(dynamic_cast<const ScriptError*>(&e) ? std::string(e.what()) : "Error: " + std::string(e.what()));
    } catch (...) {
        // Nothing left to say it with.
    }
}

void endOutOfMemory() noexcept
{
    // No memory to build a line in: written as it stands.
    std::fputs("quindorra: ran out of memory and must stop.\n", stderr);
    std::abort();
}

} // namespace rt
