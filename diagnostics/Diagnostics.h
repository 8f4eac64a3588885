#pragma once

// Every line the programs write for the player or a developer goes through
// here, so that each starts with the program's name, is written whole, and
// the variables that turn on the extra ones are read in one place:
// - QUINDORRA_DEBUG: the page loads, refused addresses and the libraries'
//   own messages (`debug`);
// - QUINDORRA_TRACE_LAUNCH: the start-up's milestones, which
//   bench/launch-compare reads (`traceLaunch`).

#include <string>
#include <string_view>

namespace diag {

// The name each line starts with: "quindorra" unless the program says otherwise.
void setProgramName(std::string_view name);

// A line for the player, on standard error: "<program>: <text>".
void report(std::string_view text);

// A failure that comes back at every try (a save at every turn, the sound
// card at every press) is said once, and again only when what it says
// changes or `cleared` has been called because a try worked in between.
class RepeatedReport {
public:
    void report(const std::string& text);
    void cleared() { last_.clear(); }

private:
    std::string last_;
};

// Whether QUINDORRA_DEBUG is set, and a line written only then.
bool debugging();
void debug(std::string_view text);

// Whether QUINDORRA_TRACE_LAUNCH is set, and a line written only then.
bool tracingLaunch();
void traceLaunch(std::string_view text);

} // namespace diag
