#pragma once

#include <cstdint>
#include <span>

#include "content/song_style.h"

namespace trastes {

/// Adds a bass note of `length_samples` (its release included) at `frequency_hz` in the
/// song's bass voice. Every voice carries harmonics up to a few hundred hertz, so that the
/// line is heard on a speaker that plays nothing below 150 Hz.
void add_bass_note(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
                   double frequency_hz, double gain, BassVoice voice);

}  // namespace trastes
