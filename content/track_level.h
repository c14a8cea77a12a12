#pragma once

#include <span>

namespace trastes {

/// Peak level of every finished track: headroom below full scale for the encoder's overshoot.
inline constexpr float kTrackPeak = 0.79f;

/// Scales a track so that its largest magnitude is `peak` (a silent track stays silent).
void scale_to_peak(std::span<float> track, float peak);

}  // namespace trastes
