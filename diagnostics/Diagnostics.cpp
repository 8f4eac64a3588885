#include "diagnostics/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace diag {

namespace {

// Set once, before any thread that writes a line starts.
std::string& programName()
{
    static std::string name = "quindorra";
    return name;
}

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

void setProgramName(std::string_view name)
{
    programName() = name;
}

void report(std::string_view text)
{
    // One write a line, so lines of several threads never interleave.
    std::string line = programName() + ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void RepeatedReport::report(const std::string& text)
{
    if (text != last_)
        diag::report(text);
    last_ = text;
}

bool debugging()
{
    return isSet("QUINDORRA_DEBUG");
}

void debug(std::string_view text)
{
    if (debugging())
        report(text);
}

bool tracingLaunch()
{
    return isSet("QUINDORRA_TRACE_LAUNCH");
}

void traceLaunch(std::string_view text)
{
    if (tracingLaunch())
        report(text);
}

} // namespace diag
