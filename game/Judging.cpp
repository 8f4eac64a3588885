// Judging the player's taps on the tiles during "Repeat".

#include "game/MainTimeline.h"
#include "game/Rules.h"

namespace Quindorra_fla {

using rt::deref;
namespace save = rules::save;

rt::Value MainTimeline::tileName(const rt::Value& animal)
{
    // The comparison is loose, so a string such as "2" maps as 2 does. The names returned are
    // compared with the tapped clip's name.
    if (rt::looseEquals(animal, 0))
        return "cat";
    if (rt::looseEquals(animal, 1))
        return "lion";
    if (rt::looseEquals(animal, 2))
        return "dog";
    if (rt::looseEquals(animal, 3))
        return "korova";
    return {};
}

rt::Value MainTimeline::judgeTap(rt::MouseEvent& event)
{
    if (!rt::looseEquals(regim, rules::kRepeat))
        return {};
    rt::Value tapped = deref(event.target()).getMember("name");
    // The next expected animal is vspishki[gFaza]. With Sequence [2, 0, 3] and one right tap so
    // far, only a tap on cat is right.
    if (rt::looseEquals(tapped, tileName(vspishki.index(gFaza)))) {
        showAnimal(vspishki.index(gFaza));
        gFaza = rt::increment(gFaza);
        score = rt::increment(score);
        deref(log).gotoAndStop("True!");
        deref(timer).reset();
        timer->start();
        rt::DynamicObject& data = deref(deref(gamevars).data());
        // A record with no best score holds -1, so the first right tap made with such a record
        // beats it.
        if (rt::lessThan(data.getMember(save::kBestScore), score)) {
            data.setMember(save::kBestScore, score);
            log->gotoAndStop("New max score");
            gamevars->flush(0);
            deref(max_score).setText(data.getMember(save::kBestScore).toString());
        }
        // After the last animal of the Sequence, for example the third of three, the length goes
        // up by one and a longer Sequence is shown. The next demonstration's first tick saves
        // score and length.
        if (rt::looseEquals(gFaza, faza)) {
            gFaza = 0;
            faza = rt::increment(faza);
            deref(n_score).setText(score.toString());
            drawSequence();
            regim = rules::kSee;
            timer->reset();
            timer->start();
            log->gotoAndStop("New level!");
        }
        deref(n_score).setText(score.toString());
    } else {
        // A wrong tap saves score 0 at once, so Continue is no longer offered for this save.
        deref(log).gotoAndStop("Loss");
        gFaza = 0;
        faza = rules::kFirstSequenceLength;
        score = 0;
        rt::DynamicObject& data = deref(deref(gamevars).data());
        data.setMember(save::kScore, score);
        data.setMember(save::kSequenceLength, faza);
        gamevars->flush(0);
        deref(n_score).setText(score.toString());
        drawSequence();
        regim = rules::kSee;
        deref(timer).reset();
        timer->start();
    }
    return {};
}

} // namespace Quindorra_fla
