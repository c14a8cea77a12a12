#pragma once

#include <span>

#include "content/song_style.h"

namespace trastes {

/// The loudness the game's two tracks of a song add up to, in LUFS.
inline constexpr double kMixLoudnessLufs = -16.0;
/// How far the guitar track alone sits below its backing track, in LU.
inline constexpr double kGuitarBelowBackingLu = 3.0;
/// The highest sample of either track and of their sum.
inline constexpr float kMixCeiling = 0.8f;  // about -1.9 dBFS, room for the encoder's error

/// Removes what a speaker cannot play and the mix does not need: a fourth-order high-pass
/// without phase shift.
void cut_below(std::span<float> track, double cutoff_hz);

/// Shelves the lows and highs and lifts the presence band by the tone's gains, without
/// phase shift.
void shape_tone(std::span<float> track, const MasterTone& tone);

/// Levels a song's two tracks as the game plays them, both at gain 1: the guitar
/// kGuitarBelowBackingLu under the backing, the sum at kMixLoudnessLufs, and one limiter on
/// the sum whose gain both tracks share, so that neither track nor their sum passes
/// kMixCeiling.
void master_song(std::span<float> backing, std::span<float> guitar);

}  // namespace trastes
