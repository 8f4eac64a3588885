// Drawing a Sequence and showing it, one animal per tick of the timer. The
// demonstration ends on the tiles' side (AnimalTiles.cpp): the last animal's
// tile turns the Phase to "Repeat" when its animation reaches its last frame.

#include "game/MainTimeline.h"
#include "game/Rules.h"
#include "runtime/MathLib.h"

namespace Quindorra_fla {

using rt::deref;

namespace {

rt::Value drawAnimal()
{
    return rt::Math::floor(rt::Math::random() * rules::kAnimals);
}

} // namespace

void MainTimeline::drawSequence()
{
    for (i = 0; rt::lessThan(i, faza); i = rt::increment(i)) {
        vspishki.setIndex(i, drawAnimal());
        if (rt::lessThan(0, i)) {
            // No animal follows itself: draw again until it differs from the one before.
            while (rt::looseEquals(vspishki.index(i), vspishki.index(i.toNumber() - 1)))
                vspishki.setIndex(i, drawAnimal());
        }
    }
}

void MainTimeline::demonstrationTick(rt::TimerEvent&)
{
    if (!rt::looseEquals(regim, rules::kSee))
        return;
    // The last animal's tile should have turned the Phase to "Repeat" before
    // this tick; it has not only when frames come slower than about 16 a
    // second. Such a tick ends the demonstration itself, as the tile would
    // have, and shows nothing more, so the game is never stuck in "See".
    // "Not below" rather than "equal" covers a saved length that is no number
    // as well; the first tick of a demonstration always runs.
    if (!rt::lessThan(gFaza, faza) && !rt::looseEquals(gFaza, 0)) {
        gFaza = 0;
        regim = rules::kRepeat;
        deref(timer).reset();
        timer->stop();
        return;
    }
    if (rt::looseEquals(gFaza, 0)) {
        rt::DynamicObject& data = deref(deref(gamevars).data());
        data.setMember(rules::save::kScore, score);
        data.setMember(rules::save::kSequenceLength, faza);
        deref(log).gotoAndStop(1);
        gamevars->flush(0);
    }
    gFaza = rt::increment(gFaza);
    showAnimal(vspishki.index(gFaza.toNumber() - 1));
}

rt::Value MainTimeline::showAnimal(const rt::Value& animal)
{
    // Strict: only a number 0 to 3 is an animal.
    if (rt::strictEquals(animal, 0)) {
        deref(cat).gotoAndPlay(1);
        deref(s1).play(0, 0, rt::Null {});
    } else if (rt::strictEquals(animal, 1)) {
        deref(lion).gotoAndPlay(1);
        deref(s2).play(0, 0, rt::Null {});
    } else if (rt::strictEquals(animal, 2)) {
        deref(dog).gotoAndPlay(1);
        deref(s3).play(0, 0, rt::Null {});
    } else if (rt::strictEquals(animal, 3)) {
        deref(korova).gotoAndPlay(1);
        deref(s4).play(0, 0, rt::Null {});
    }
    return {};
}

} // namespace Quindorra_fla
