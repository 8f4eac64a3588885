/*
 * Builds the runtime alone for a test: a host with nothing attached, and a started player over the
 * given movie, whose clip classes come from the test's list.
 */
#include "BarePlayer.h"

namespace harness {

rt::Host bareHost()
{
    rt::Host host;
    host.dataDirectory = "/nonexistent";
    return host;
}

BarePlayer::BarePlayer(
    swf::Movie m, std::vector<std::pair<std::string, rt::ClassRegistry::ClipFactory>> classes, rt::Host host)
    : movie(std::move(m))
{
    for (auto& [name, factory] : classes)
        registry.addClip(name, std::move(factory));
    player = std::make_unique<rt::Player>(movie, registry, std::move(host));
    player->start();
}

BarePlayer::~BarePlayer() = default;

} // namespace harness
