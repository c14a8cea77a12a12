#pragma once

#include <span>

#include "content/song_style.h"

namespace trastes {

/// Plays the dry strings of `track` through the guitar's body and amp, in place: the body's
/// low resonances, the amp's saturation at the tone's drive, and the speaker cabinet's
/// roll-off above `cabinet_hz` and below 90 Hz.
void play_through_amp(std::span<float> track, const GuitarTone& tone);

}  // namespace trastes
