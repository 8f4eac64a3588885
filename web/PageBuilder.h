#pragma once

// The page program's work for one load: fetch the page and what it names
// within the request's limits, lay it out and draw it into a picture of the
// size asked for, with the areas of its links. Runs inside the page
// program, never in the game.

#include "runtime/host/WebEngine.h"
#include "web/PageMessages.h"

#include <optional>

namespace web {

// None when the page cannot be had (`failure`, when given, says
// FetchFailed) or is larger or asks more of the layout than the request
// allows: elements, words, style rules and their nesting (RefusedByLimit).
std::optional<rt::host::PageImage> buildPage(const PageRequest& request, PageProgramExit* failure = nullptr);

} // namespace web
