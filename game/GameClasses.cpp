/*
 * Tells the runtime which class to build for each name the movie binds. Each clip name gets a
 * factory that makes a new instance on every call, while the four voices are registered by name
 * alone.
 */
#include "game/GameClasses.h"

#include "game/AnimalTiles.h"
#include "game/Buttons.h"
#include "game/MainTimeline.h"
#include "game/Symbol4_2.h"

namespace Quindorra_fla {

void registerGameClasses(rt::ClassRegistry& registry)
{
    // Each string equals the className of the class its factory makes.
    registry.addClip("Quindorra_fla.MainTimeline", [] { return rt::make<MainTimeline>(); });
    registry.addClip("Quindorra_fla.Symbol4_2", [] { return rt::make<Symbol4_2>(); });
    registry.addClip("Quindorra_fla.Symbol2_4", [] { return rt::make<Symbol2_4>(); });
    registry.addClip("Quindorra_fla.Symbol3_5", [] { return rt::make<Symbol3_5>(); });
    registry.addClip("Quindorra_fla.Symbol4_6", [] { return rt::make<Symbol4_6>(); });
    registry.addClip("Quindorra_fla.Symbol9_10", [] { return rt::make<Symbol9_10>(); });
    registry.addClip("Quindorra_fla.Cft_7", [] { return rt::make<Cft_7>(); });
    registry.addClip("Quindorra_fla.Symbol6_11", [] { return rt::make<Symbol6_11>(); });
    registry.addClip("Quindorra_fla.Symbol7_8", [] { return rt::make<Symbol7_8>(); });
    registry.addClip("Quindorra_fla.Symbol8_9", [] { return rt::make<Symbol8_9>(); });
    // These are the names the voice classes hand to rt::Sound.
    registry.addSound("z_cat");
    registry.addSound("z_lion");
    registry.addSound("z_dog");
    registry.addSound("z_korova");
}

} // namespace Quindorra_fla
