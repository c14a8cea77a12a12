#pragma once

namespace trastes {

class Context;

/// Selects song `song` as a press on its tile does: its row of the song table goes into the
/// global state, 3D drawing is switched on and the game screen is requested. Starts no sound.
void select_song(Context& ctx, int song);

}  // namespace trastes
