// The save record "vormo_Quindorra": opened once per run on the loading
// screen, and the rule by which both screens show the best score.

#include "game/MainTimeline.h"

namespace Quindorra_fla {

rt::Value MainTimeline::frame2()
{
    gamevars = rt::SharedObject::getLocal("vormo_Quindorra", rt::Null {}, false);
    rt::DynamicObject& data = rt::deref(rt::deref(gamevars).data());
    // -1 counts as true, so only a missing (or zero) best score makes a fresh record.
    if (!data.getMember("maxScore").toBoolean()) {
        data.setMember("maxScore", -1);
        data.setMember("Score", 0);
        gamevars->flush(0);
    }
    contin = false;
    return {};
}

void MainTimeline::showRecord(rt::TextField& field)
{
    rt::DynamicObject& data = rt::deref(rt::deref(gamevars).data());
    if (rt::lessThan(0, data.getMember("maxScore")))
        field.setText(data.getMember("maxScore").toString());
    else
        field.setText("Нет");
}

} // namespace Quindorra_fla
