#pragma once

#include <span>

namespace trastes {

/// Integrated loudness of a mono signal in LUFS, as a broadcast loudness meter reads it:
/// K-weighted (a high shelf for the head, a high-pass below 60 Hz), in 400 ms blocks that
/// overlap by three quarters, gated at -70 LUFS and then 10 LU below the ungated mean.
/// Minus infinity for silence.
double integrated_loudness_lufs(std::span<const float> samples, int rate_hz);

}  // namespace trastes
