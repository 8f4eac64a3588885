#pragma once

// What SDL and the sound library it loads (ALSA) say on their own goes to
// standard error only when QUINDORRA_DEBUG is set. Without a sound card ALSA
// alone writes eight lines; the player needs only the game's own one.

namespace platform {

// Call before SDL starts. Harmless where ALSA is missing.
void routeLibraryMessages();

} // namespace platform
