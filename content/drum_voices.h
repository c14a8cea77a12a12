#pragma once

#include <cstdint>
#include <span>

#include "content/random.h"
#include "content/song_style.h"

namespace trastes {

/// Longest ring of a kick drum, seconds; the next kick stops it sooner.
inline constexpr double kKickLongestS = 0.3;
/// The stretch at the end of a kick's ring that fades to silence, seconds.
inline constexpr double kKickFadeS = 0.04;

/// Adds the kit's kick (a falling sine with a click, saturated) at `start_sample`, cut short
/// (with a fade) after `length_s` when the next kick comes sooner.
void add_kick(std::span<float> track, std::int64_t start_sample, double length_s, double gain,
              const Kit& kit, Random& random);

/// Adds the kit's snare: the head's two modes, the wires' band of noise, and a clap if the
/// kit layers one.
void add_snare(std::span<float> track, std::int64_t start_sample, double gain, const Kit& kit,
               Random& random);

/// Adds a hi-hat; `open` rings longer.
void add_hat(std::span<float> track, std::int64_t start_sample, double gain, bool open,
             const Kit& kit, Random& random);

/// Adds a crash cymbal that rings for about three seconds.
void add_crash(std::span<float> track, std::int64_t start_sample, double gain, Random& random);

/// Adds a tom at `pitch_hz`: a sine that falls a little as the head settles.
void add_tom(std::span<float> track, std::int64_t start_sample, double pitch_hz, double gain,
             Random& random);

}  // namespace trastes
