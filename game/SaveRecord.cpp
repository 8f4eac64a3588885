// The save record "vormo_Quindorra": opened once per run on the loading
// screen, and the rule by which both screens show the best score.

#include "game/MainTimeline.h"
#include "game/Rules.h"

#include <cmath>
#include <optional>

namespace Quindorra_fla {

namespace save = rules::save;

namespace {

// No player reaches a Sequence this long: its demonstration alone would take
// almost three days.
constexpr double kLongestSequence = 100000;

bool wholeWithin(double x, double low, double high)
{
    return x >= low && x <= high && std::floor(x) == x;
}

// The first stored field that no real game can have saved, with its value, if
// any. Each field is checked as the game reads it, converted to a number;
// undefined and null are left to those conversions, which the game copes
// with. A Sequence longer than any player reaches would take memory by the
// gigabyte, and one that is no whole number would never end; the bound on
// the score is what every shorter length completed would give, whatever the
// first length, so every save a game writes is kept.
std::optional<std::string> unusableField(rt::DynamicObject& data)
{
    auto stored = [&](const char* field) -> std::optional<double> {
        rt::Value v = data.getMember(field);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return v.toNumber();
    };
    auto withValue
        = [&](const char* field) { return std::string(field) + " " + data.getMember(field).toString(); };
    auto faza = stored(save::kSequenceLength);
    if (faza && !wholeWithin(*faza, rules::kFirstSequenceLength, kLongestSequence))
        return withValue(save::kSequenceLength);
    double highestScore = faza ? *faza * (*faza - 1) / 2 : 0;
    if (auto score = stored(save::kScore); score && !wholeWithin(*score, 0, highestScore))
        return withValue(save::kScore);
    double highestBest = kLongestSequence * (kLongestSequence + 1) / 2;
    if (auto best = stored(save::kBestScore); best && !wholeWithin(*best, save::kNoBestScore, highestBest))
        return withValue(save::kBestScore);
    return std::nullopt;
}

} // namespace

rt::Value MainTimeline::enterLoadingScreen()
{
    gamevars = rt::SharedObject::getLocal(save::kRecordName, rt::Null {}, false);
    // A record that could freeze the game is kept aside for the player, and the game starts afresh.
    if (auto field = unusableField(rt::deref(rt::deref(gamevars).data())))
        gamevars->setAside(*field + " is out of the range a game can save");
    rt::DynamicObject& data = rt::deref(gamevars->data());
    // -1 counts as true, so only a missing (or zero) best score makes a fresh record.
    if (!data.getMember(save::kBestScore).toBoolean()) {
        data.setMember(save::kBestScore, save::kNoBestScore);
        data.setMember(save::kScore, 0);
        gamevars->flush(0);
    }
    contin = false;
    return {};
}

void MainTimeline::showBestScore(rt::TextField& field)
{
    rt::DynamicObject& data = rt::deref(rt::deref(gamevars).data());
    if (rt::lessThan(0, data.getMember(save::kBestScore)))
        field.setText(data.getMember(save::kBestScore).toString());
    else
        field.setText("Нет");
}

} // namespace Quindorra_fla
