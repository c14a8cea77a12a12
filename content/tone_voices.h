#pragma once

#include <cstdint>
#include <span>

namespace trastes {

/// Adds a bass note of `length_samples` (release included) at `frequency_hz`.
void add_bass_note(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
                   double frequency_hz, double gain);

/// Adds a soft pad chord of `length_samples`: slow attack, fading over its last
/// `release_samples`, one pair of detuned saws per frequency.
void add_pad_chord(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
                   std::int64_t release_samples, std::span<const double> frequencies_hz,
                   double gain);

}  // namespace trastes
