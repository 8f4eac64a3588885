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
    // A missing or undefined score compares as not above 0, and so does the 0 that the loading
    // screen gives a fresh record.
    return rt::lessThan(0, deref(deref(gamevars).data()).getMember(rules::save::kScore));
}

} // namespace

rt::Value MainTimeline::enterMainMenu()
{
    // Without stop, the timeline would play on into the game screen; stop holds it on the menu
    // frame.
    stop();
    showBestScore(deref(max_score));
    deref(newGame).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::startNewGame>(this));
    newGame->addEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::highlightNewGame>(this));
    newGame->addEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::dimNewGame>(this));
    // Continue's handlers each check the save themselves, so without a resumable save the button
    // neither highlights nor leaves the menu.
    deref(Continue).addEventListener(
        MouseEvent::MOUSE_OVER, listener<&MainTimeline::highlightContinue>(this));
    Continue->addEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::dimContinue>(this));
    Continue->addEventListener(MouseEvent::CLICK, listener<&MainTimeline::continueSavedGame>(this));
    return {};
}

// This must run before either exit's gotoAndStop(4), since the next visit to the menu adds all six
// listeners again. Each removal names the same handler its add did.
void MainTimeline::removeMenuListeners()
{
    deref(newGame).removeEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::dimNewGame>(this));
    newGame->removeEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::highlightNewGame>(this));
    deref(Continue).removeEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::dimContinue>(this));
    Continue->removeEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::highlightContinue>(this));
    newGame->removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::startNewGame>(this));
    Continue->removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::continueSavedGame>(this));
}

void MainTimeline::startNewGame(MouseEvent&)
{
    removeMenuListeners();
    // A button labelled New game starts a new game, also after an earlier
    // Continue in this run; only Continue resumes the save.
    contin = false;
    // contin is set before the jump because enterGameScreen reads it as soon as frame 4 is
    // entered.
    gotoAndStop(4);
}

void MainTimeline::highlightNewGame(MouseEvent&)
{
    deref(newGame).gotoAndStop(2);
}

void MainTimeline::dimNewGame(MouseEvent&)
{
    deref(newGame).gotoAndStop(1);
}

void MainTimeline::highlightContinue(MouseEvent&)
{
    if (resumableSave(gamevars))
        deref(Continue).gotoAndStop(2);
}

void MainTimeline::dimContinue(MouseEvent&)
{
    if (resumableSave(gamevars))
        deref(Continue).gotoAndStop(1);
}

void MainTimeline::continueSavedGame(MouseEvent&)
{
    // An ignored click leaves every menu listener in place.
    if (!resumableSave(gamevars))
        return;
    removeMenuListeners();
    contin = true;
    gotoAndStop(4);
}

} // namespace Quindorra_fla
