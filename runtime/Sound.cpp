#include "runtime/Sound.h"

#include "runtime/Player.h"

namespace rt {

Sound::Sound(const std::string& boundClass)
{
    if (Player* player = Player::current())
        for (const auto& [id, name] : player->library().classNames())
            if (name == boundClass)
                sound_ = player->library().sound(id);
    if (sound_)
        voiceClaim_ = Player::current()->voiceClaim();
}

Value Sound::play(double, int, const Value&)
{
    if (sound_)
        if (Player* player = Player::current())
            player->audio().play(*sound_);
    return Null {};
}

} // namespace rt
