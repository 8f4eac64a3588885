// The main menu (frame 3): New game and Continue.

#include "game/MainTimeline.h"
#include "game/Rules.h"

namespace Quindorra_fla {

using rt::deref;
using rt::listener;
using rt::MouseEvent;

namespace {

// Continue is offered only for a saved game with a score above 0.
bool resumableSave(const rt::Ref<rt::SharedObject>& gamevars)
{
    return rt::lessThan(0, deref(deref(gamevars).data()).getMember(rules::save::kScore));
}

} // namespace

rt::Value MainTimeline::frame3()
{
    stop();
    showRecord(deref(max_score));
    deref(newGame).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::newGameF>(this));
    newGame->addEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::newGamef2>(this));
    newGame->addEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::newGamef3>(this));
    deref(Continue).addEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::Continuef2>(this));
    Continue->addEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::Continuef3>(this));
    Continue->addEventListener(MouseEvent::CLICK, listener<&MainTimeline::Continuef>(this));
    return {};
}

void MainTimeline::removeMenuListeners()
{
    deref(newGame).removeEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::newGamef3>(this));
    newGame->removeEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::newGamef2>(this));
    deref(Continue).removeEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::Continuef3>(this));
    Continue->removeEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::Continuef2>(this));
    newGame->removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::newGameF>(this));
    Continue->removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::Continuef>(this));
}

void MainTimeline::newGameF(MouseEvent&)
{
    removeMenuListeners();
    // A button labelled New game starts a new game, also after an earlier
    // Continue in this run; only Continue resumes the save.
    contin = false;
    gotoAndStop(4);
}

void MainTimeline::newGamef2(MouseEvent&)
{
    deref(newGame).gotoAndStop(2);
}

void MainTimeline::newGamef3(MouseEvent&)
{
    deref(newGame).gotoAndStop(1);
}

void MainTimeline::Continuef2(MouseEvent&)
{
    if (resumableSave(gamevars))
        deref(Continue).gotoAndStop(2);
}

void MainTimeline::Continuef3(MouseEvent&)
{
    if (resumableSave(gamevars))
        deref(Continue).gotoAndStop(1);
}

void MainTimeline::Continuef(MouseEvent&)
{
    if (!resumableSave(gamevars))
        return;
    removeMenuListeners();
    contin = true;
    gotoAndStop(4);
}

} // namespace Quindorra_fla
