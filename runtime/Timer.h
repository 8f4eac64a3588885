#pragma once

// The platform's Timer. A started timer ticks at start + n * delay on the
// clock of the player it was made under; `repeatCount` 0 means until
// stopped. A timer that is destroyed stops ticking; one that outlives its
// player never ticks again and its calls do nothing.

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

#include <memory>

namespace rt {

class Player;

class Timer : public EventDispatcher {
public:
    // `new Timer(delay, repeatCount)` of the game's code: the active player's timer.
    Timer(double delayMs, int repeatCount = 0);
    Timer(Player& player, double delayMs, int repeatCount = 0);
    ~Timer() override;
    std::string className() const override { return "flash.utils::Timer"; }

    // A running timer goes on unchanged; otherwise the first tick comes one delay from now.
    void start();
    void stop();
    // Stops the timer and sets its count back to 0.
    void reset();

    bool running() const { return running_; }
    int currentCount() const { return currentCount_; }
    double delay() const { return delayMs_; }
    int repeatCount() const { return repeatCount_; }

    // Player side: when the next tick is due, and delivering it.
    Ticks nextTickAt() const { return startedAt_ + (ticksSinceStart_ + 1) * delayTicks_; }
    void deliverTick();
    void shift(Ticks pause) { startedAt_ += pause; }

private:
    Timer(Player* player, double delayMs, int repeatCount);

    std::weak_ptr<Player> player_;
    double delayMs_;
    Ticks delayTicks_;
    int repeatCount_;
    bool running_ = false;
    int currentCount_ = 0;
    Ticks startedAt_ = 0;
    int64_t ticksSinceStart_ = 0;
};

} // namespace rt
