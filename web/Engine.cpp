/*
 * Each page gets the engine's program path and fetch options plus the caller's callbacks.
 */
#include "web/Engine.h"

#include "web/Page.h"

namespace web {

std::unique_ptr<rt::host::WebPage> Engine::createPage(Post post, std::function<void()> loaded)
{
    return std::make_unique<Page>(program_, options_, std::move(post), std::move(loaded));
}

} // namespace web
