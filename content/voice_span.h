#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "content/track_timing.h"

namespace trastes {

/// How many of `length` samples from `start_sample` fall inside the track (0 when it starts
/// outside), so that a voice never writes past either end.
inline std::int64_t fitting_samples(std::span<const float> track, std::int64_t start_sample,
                                    std::int64_t length) {
  const auto size = static_cast<std::int64_t>(track.size());
  if (start_sample < 0 || start_sample >= size || length <= 0) return 0;
  return std::min(size - start_sample, length);
}

/// The same for a length in seconds.
inline std::int64_t fitting_samples(std::span<const float> track, std::int64_t start_sample,
                                    double length_s) {
  return fitting_samples(track, start_sample, static_cast<std::int64_t>(length_s * kTrackRateHz));
}

/// A short fade over the last samples of a voice, so that cutting its tail makes no click.
inline double tail_fade(std::int64_t i, std::int64_t count) {
  const std::int64_t fade = kTrackRateHz / 200;
  return i + fade < count ? 1.0 : static_cast<double>(count - i) / static_cast<double>(fade);
}

/// A half-millisecond ramp into a voice that starts at the crest of its wave, so that its
/// attack is sharp without a click.
inline double onset_ramp(std::int64_t i) {
  const std::int64_t ramp = kTrackRateHz / 2000;
  return i >= ramp ? 1.0 : static_cast<double>(i) / static_cast<double>(ramp);
}

/// Soft saturation normalised so that small signals pass at unit gain after `drive`: the
/// harmonics of an overdriven amp, which also let low notes speak on a small speaker.
inline double saturate(double x, double drive) {
  return drive <= 1.0 ? x : std::tanh(drive * x) / std::tanh(drive);
}

}  // namespace trastes
