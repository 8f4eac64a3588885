/*
 * Binds a Sound to the movie sound that its class name maps to, and plays it on the player it was
 * created under; with no active player or no match, it stays silent.
 */
#include "runtime/Sound.h"

#include "runtime/Player.h"

namespace rt {

Sound::Sound(const std::string& boundClass)
{
    Player* player = Player::active();
    if (!player)
        return;
    player_ = player->handle();
    // When several ids carry the name, the last one found wins.
    for (const auto& [id, name] : player->library().classNames())
        if (name == boundClass)
            sound_ = player->library().sound(id);
    if (sound_)
        voiceClaim_ = player->voiceClaim();
}

Value Sound::play(double, int, const Value&)
{
    if (sound_)
        if (auto player = player_.lock())
            player->audio().play(*sound_);
    return Null {};
}

} // namespace rt
