#pragma once

// A sound class bound by the movie to one of its sounds. Each `play` starts
// one whole, independent playback on the audio of the player it was made
// under and returns at once; nothing keeps or stops it. While a sound object
// exists that player's audio sink is told that voices may come, so it can
// keep its device closed when none can.

#include "runtime/EventDispatcher.h"
#include "swf/Movie.h"

#include <memory>

namespace rt {

class Player;

class Sound : public EventDispatcher {
public:
    // `boundClass` is the qualified name the movie binds to the sound, looked
    // up in the active player's movie.
    explicit Sound(const std::string& boundClass);
    std::string className() const override { return "flash.media::Sound"; }

    // start position in ms, loop count, sound transform (null): the game plays
    // the whole sound once. The channel is not modelled: the result is null.
    Value play(double startTime = 0, int loops = 0, const Value& soundTransform = Null {});

    const swf::DefineSound* sound() const { return sound_; }

private:
    std::weak_ptr<Player> player_;
    const swf::DefineSound* sound_ = nullptr;
    std::shared_ptr<void> voiceClaim_; // the sink expects voices while a sound exists
};

} // namespace rt
