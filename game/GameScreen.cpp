// The game screen (frame 4): set-up of one visit, and the Menu button that ends it.

#include "game/MainTimeline.h"
#include "game/Rules.h"
#include "game/Voices.h"
#include "runtime/Array.h"

namespace Quindorra_fla {

using rt::deref;
using rt::listener;
using rt::MouseEvent;

// Runs each time the timeline reaches frame 4. It starts from a fresh game, takes score and length
// from the save only when contin is true, draws the Sequence and starts the demonstration in the
// See phase.
rt::Value MainTimeline::enterGameScreen()
{
    showBestScore(deref(max_score));
    vspishki = rt::make<rt::Array>();
    score = 0;
    faza = rules::kFirstSequenceLength;
    gFaza = 0;
    if (contin.toBoolean()) {
        rt::DynamicObject& data = deref(deref(gamevars).data());
        score = data.getMember(rules::save::kScore);
        faza = data.getMember(rules::save::kSequenceLength);
    }
    deref(n_score).setText(score.toString());
    drawSequence();
    // A repeat count of 0 lets the timer tick every 2400 ms until it is stopped, and each tick
    // goes to demonstrationTick.
    timer = rt::make<rt::Timer>(rules::kDemonstrationTickMs, 0);
    timer->addEventListener(rt::TimerEvent::TIMER, listener<&MainTimeline::demonstrationTick>(this));
    timer->start();
    regim = rules::kSee;
    deref(cat).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    deref(lion).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    deref(dog).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    deref(korova).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    // Voices are made anew on each visit. showAnimal plays them through deref, so they are set
    // here before a tick or a tap can reach it.
    s1 = rt::make<z_cat>();
    s2 = rt::make<z_lion>();
    s3 = rt::make<z_dog>();
    s4 = rt::make<z_korova>();
    deref(menu).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::leaveGameScreen>(this));
    menu->addEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::highlightMenu>(this));
    menu->addEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::dimMenu>(this));
    return {};
}

// Takes off every listener that enterGameScreen added, with the same handlers, so the next visit
// does not add them twice. gotoAndStop(3) then runs the main menu's frame script, which adds the
// menu's listeners again.
void MainTimeline::leaveGameScreen(MouseEvent&)
{
    deref(menu).removeEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::dimMenu>(this));
    menu->removeEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::highlightMenu>(this));
    menu->removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::leaveGameScreen>(this));
    deref(timer).reset();
    timer->stop();
    deref(cat).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    deref(lion).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    deref(dog).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    deref(korova).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::judgeTap>(this));
    timer->removeEventListener(rt::TimerEvent::TIMER, listener<&MainTimeline::demonstrationTick>(this));
    gotoAndStop(3);
}

void MainTimeline::highlightMenu(MouseEvent&)
{
    // Frame 2 is the highlighted look, and frame 1 is the idle one.
    deref(menu).gotoAndStop(2);
}

void MainTimeline::dimMenu(MouseEvent&)
{
    deref(menu).gotoAndStop(1);
}

} // namespace Quindorra_fla
