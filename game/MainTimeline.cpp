#include "game/MainTimeline.h"

namespace Quindorra_fla {

MainTimeline::MainTimeline()
{
    // The untyped fields start undefined and the typed ones null by their own
    // constructors, so all that is left is the frame scripts.
    addFrameScript({
        { 0, [this] { enterSplashScreen(); } },
        { 1, [this] { enterLoadingScreen(); } },
        { 2, [this] { enterMainMenu(); } },
        { 3, [this] { enterGameScreen(); } },
    });
}

const rt::Members<MainTimeline>& MainTimeline::members()
{
    using M = rt::Members<MainTimeline>;
    static const M table {
        M::field("ads", &MainTimeline::ads),
        M::field("log", &MainTimeline::log),
        M::field("newGame", &MainTimeline::newGame),
        M::field("korova", &MainTimeline::korova),
        M::field("n_score", &MainTimeline::n_score),
        M::field("Continue", &MainTimeline::Continue),
        M::field("dog", &MainTimeline::dog),
        M::field("menu", &MainTimeline::menu),
        M::field("max_score", &MainTimeline::max_score),
        M::field("cat", &MainTimeline::cat),
        M::field("vormo", &MainTimeline::vormo),
        M::field("lion", &MainTimeline::lion),
        M::field("gamevars", &MainTimeline::gamevars),
        M::field("contin", &MainTimeline::contin),
        M::field("vspishki", &MainTimeline::vspishki),
        M::field("score", &MainTimeline::score),
        M::field("faza", &MainTimeline::faza),
        M::field("gFaza", &MainTimeline::gFaza),
        M::field("i", &MainTimeline::i),
        M::field("timer", &MainTimeline::timer),
        M::field("regim", &MainTimeline::regim),
        M::field("s1", &MainTimeline::s1),
        M::field("s2", &MainTimeline::s2),
        M::field("s3", &MainTimeline::s3),
        M::field("s4", &MainTimeline::s4),
    };
    return table;
}

// The splash screen: nothing to do, and the timeline plays on.
rt::Value MainTimeline::enterSplashScreen()
{
    return {};
}

} // namespace Quindorra_fla
