#pragma once

#include "runtime/ClassRegistry.h"

namespace Quindorra_fla {

// Makes the game's fourteen classes known to the runtime under their
// qualified names: "Quindorra_fla.MainTimeline" and the nine clip classes,
// and the voices "z_cat", "z_lion", "z_dog" and "z_korova".
void registerGameClasses(rt::ClassRegistry& registry);

} // namespace Quindorra_fla
