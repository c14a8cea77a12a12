#pragma once

#include <cstdint>
#include <span>

#include "content/song_style.h"

namespace trastes {

/// Adds a chord of `length_samples` in the song's harmony voice: one voice per frequency,
/// each fading over the last `release_samples`.
void add_chord(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
               std::int64_t release_samples, std::span<const double> frequencies_hz, double gain,
               HarmonyVoice voice);

}  // namespace trastes
