#pragma once

#include <cstdint>
#include <span>

#include "content/random.h"

namespace trastes {

/// How a string is picked and how long it rings.
struct PluckTone {
  double ring_s;         ///< time for the fundamental to fall by 60 dB
  double brightness_hz;  ///< the pick's noise burst is low-passed here
};

/// Adds a plucked string (Karplus-Strong) at `frequency_hz`: its attack starts exactly at
/// `start_sample` and it is damped to silence over the last 6 ms of `length_samples`.
void add_pluck(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
               double frequency_hz, double gain, const PluckTone& tone, Random& random);

}  // namespace trastes
