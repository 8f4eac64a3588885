#pragma once

// The page program's work for one load: fetch the page and what it names
// within the request's limits, lay it out and draw it into a picture of the
// size asked for, with the areas of its links. Runs inside the page
// program, never in the game.

#include "runtime/host/WebEngine.h"
#include "web/messages/FetchOptions.h"
#include "web/messages/PageMessages.h"

#include <functional>
#include <optional>
#include <string>

namespace banner {

// None when the page cannot be had (`failure`, when given, says
// FetchFailed) or is larger or asks more of the layout than the request
// allows: elements, words, style rules and their nesting (RefusedByLimit).
std::optional<rt::host::PageImage> buildPage(
    const web::PageRequest& request, web::PageProgramExit* failure = nullptr);

// The bytes of the resource at an absolute address, at most `maxBytes`, or none.
using Fetch = std::function<std::optional<std::string>(const std::string& url, size_t maxBytes)>;

// buildPage once the page's bytes are in: `html` from `url` (after
// redirects) laid out and drawn at `width` x `height` within `options`'
// limits, what it names fetched through `fetch`. None when it asks more of
// the layout than they allow.
std::optional<rt::host::PageImage> drawPage(const std::string& html, const std::string& url, int width,
    int height, const web::FetchOptions& options, const Fetch& fetch);

} // namespace banner
