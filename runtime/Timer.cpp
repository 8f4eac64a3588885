/*
 * Keeps only a weak reference to its player, so a timer can outlive it; start and stop pair the
 * player's schedule and unschedule calls, and the destructor unschedules a running timer so the
 * player is not left holding a pointer to a destroyed one.
 */
#include "runtime/Timer.h"

#include "runtime/Event.h"
#include "runtime/Player.h"

#include <algorithm>

namespace rt {

Timer::Timer(double delayMs, int repeatCount)
    : Timer(Player::active(), delayMs, repeatCount)
{
}

Timer::Timer(Player& player, double delayMs, int repeatCount)
    : Timer(&player, delayMs, repeatCount)
{
}

Timer::Timer(Player* player, double delayMs, int repeatCount)
    : player_(player ? player->handle() : std::weak_ptr<Player>())
    , delayMs_(delayMs)
    , delayTicks_(std::max<Ticks>(1, ticksFromMs(delayMs)))
    , repeatCount_(repeatCount)
{
}

Timer::~Timer()
{
    if (running_)
        if (auto player = player_.lock())
            player->unschedule(this);
}

void Timer::start()
{
    if (running_)
        return;
    auto player = player_.lock();
    if (!player)
        return;
    running_ = true;
    startedAt_ = player->now();
    ticksSinceStart_ = 0;
    player->schedule(this);
}

void Timer::stop()
{
    if (!running_)
        return;
    running_ = false;
    if (auto player = player_.lock())
        player->unschedule(this);
}

void Timer::reset()
{
    stop();
    currentCount_ = 0;
}

void Timer::deliverTick()
{
    ++ticksSinceStart_;
    ++currentCount_;
    // Stops before dispatching, so the last tick's listeners see running() false.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_)
        stop();
    TimerEvent event(TimerEvent::TIMER);
    dispatchEvent(event);
}

} // namespace rt
