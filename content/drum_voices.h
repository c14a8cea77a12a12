#pragma once

#include <cstdint>
#include <span>

#include "content/random.h"

namespace trastes {

/// Longest ring of a kick drum, seconds.
inline constexpr double kKickLengthS = 0.3;

/// Adds a kick drum (a falling sine with a click) starting at `start_sample`, cut short
/// (with a fade) after `length_s` when the next kick comes sooner than kKickLengthS.
void add_kick(std::span<float> track, std::int64_t start_sample, double length_s, double gain,
              Random& random);

/// Adds a snare drum (two tones and a band of noise).
void add_snare(std::span<float> track, std::int64_t start_sample, double gain, Random& random);

/// Adds a hi-hat; `open` rings longer.
void add_hat(std::span<float> track, std::int64_t start_sample, double gain, bool open,
             Random& random);

/// Adds a crash cymbal that rings for about three seconds.
void add_crash(std::span<float> track, std::int64_t start_sample, double gain, Random& random);

}  // namespace trastes
