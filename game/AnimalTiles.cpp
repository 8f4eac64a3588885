#include "game/AnimalTiles.h"

#include "game/Rules.h"
#include "runtime/Timer.h"

namespace Quindorra_fla {

using rt::deref;

namespace {

// The end-of-animation script, the same on every tile. It reaches the game's
// state by name through `root`, read afresh at each step; a tile that has
// left the stage has no root, and the script ends there with error 1009.
void endOfAnimation(rt::DisplayObject& tile)
{
    if (!rt::looseEquals(deref(tile.root()).getMember("regim"), rules::kSee))
        return;
    if (!rt::looseEquals(deref(tile.root()).getMember("gFaza"), deref(tile.root()).getMember("faza")))
        return;
    deref(tile.root()).setMember("gFaza", 0);
    deref(tile.root()).setMember("regim", rules::kRepeat);
    deref(deref(tile.root()).getMember("timer").as<rt::Timer>()).reset();
    deref(deref(tile.root()).getMember("timer").as<rt::Timer>()).stop();
}

} // namespace

Cft_7::Cft_7()
{
    addFrameScript({ { 0, [this] { frame1(); } }, { rules::kTileLastFrame[0] - 1, [this] { frame18(); } } });
}

void Cft_7::frame1()
{
    stop();
}

void Cft_7::frame18()
{
    endOfAnimation(*this);
}

Symbol6_11::Symbol6_11()
{
    addFrameScript({ { 0, [this] { frame1(); } }, { rules::kTileLastFrame[1] - 1, [this] { frame38(); } } });
}

void Symbol6_11::frame1()
{
    stop();
}

void Symbol6_11::frame38()
{
    endOfAnimation(*this);
}

Symbol7_8::Symbol7_8()
{
    addFrameScript({ { 0, [this] { frame1(); } }, { rules::kTileLastFrame[2] - 1, [this] { frame18(); } } });
}

void Symbol7_8::frame1()
{
    stop();
}

void Symbol7_8::frame18()
{
    endOfAnimation(*this);
}

Symbol8_9::Symbol8_9()
{
    addFrameScript({ { 0, [this] { frame1(); } }, { rules::kTileLastFrame[3] - 1, [this] { frame39(); } } });
}

void Symbol8_9::frame1()
{
    stop();
}

void Symbol8_9::frame39()
{
    endOfAnimation(*this);
}

} // namespace Quindorra_fla
