// The game screen (frame 4): set-up of one visit, and the Menu button that ends it.

#include "game/MainTimeline.h"
#include "game/Rules.h"
#include "game/Voices.h"
#include "runtime/Array.h"

namespace Quindorra_fla {

using rt::deref;
using rt::listener;
using rt::MouseEvent;

rt::Value MainTimeline::frame4()
{
    showRecord(deref(max_score));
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
    timer = rt::make<rt::Timer>(rules::kDemonstrationTickMs, 0);
    timer->addEventListener(rt::TimerEvent::TIMER, listener<&MainTimeline::game>(this));
    timer->start();
    regim = rules::kSee;
    deref(cat).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    deref(lion).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    deref(dog).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    deref(korova).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    s1 = rt::make<z_cat>();
    s2 = rt::make<z_lion>();
    s3 = rt::make<z_dog>();
    s4 = rt::make<z_korova>();
    deref(menu).addEventListener(MouseEvent::CLICK, listener<&MainTimeline::menuF>(this));
    menu->addEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::menuf2>(this));
    menu->addEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::menuf3>(this));
    return {};
}

void MainTimeline::menuF(MouseEvent&)
{
    deref(menu).removeEventListener(MouseEvent::MOUSE_OUT, listener<&MainTimeline::menuf3>(this));
    menu->removeEventListener(MouseEvent::MOUSE_OVER, listener<&MainTimeline::menuf2>(this));
    menu->removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::menuF>(this));
    deref(timer).reset();
    timer->stop();
    deref(cat).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    deref(lion).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    deref(dog).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    deref(korova).removeEventListener(MouseEvent::CLICK, listener<&MainTimeline::Click>(this));
    timer->removeEventListener(rt::TimerEvent::TIMER, listener<&MainTimeline::game>(this));
    gotoAndStop(3);
}

void MainTimeline::menuf2(MouseEvent&)
{
    deref(menu).gotoAndStop(2);
}

void MainTimeline::menuf3(MouseEvent&)
{
    deref(menu).gotoAndStop(1);
}

} // namespace Quindorra_fla
