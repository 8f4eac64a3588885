#include "runtime/Timer.h"

#include "runtime/Event.h"
#include "runtime/Player.h"

#include <algorithm>

namespace rt {

Timer::Timer(double delayMs, int repeatCount)
    : delayMs_(delayMs)
    , delayTicks_(std::max<Ticks>(1, ticksFromMs(delayMs)))
    , repeatCount_(repeatCount)
{
}

Timer::~Timer()
{
    if (running_)
        if (Player* player = Player::current())
            player->unschedule(this);
}

void Timer::start()
{
    if (running_)
        return;
    Player* player = Player::current();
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
    if (Player* player = Player::current())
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
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_)
        stop();
    TimerEvent event(TimerEvent::TIMER);
    dispatchEvent(event);
}

} // namespace rt
