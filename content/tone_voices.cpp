#include "content/tone_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/filters.h"
#include "content/track_timing.h"

namespace trastes {
namespace {

// The part of [start, start + length) inside the track, as a count from start.
std::int64_t fitting(std::span<float> track, std::int64_t start_sample, std::int64_t length) {
  const auto size = static_cast<std::int64_t>(track.size());
  if (start_sample < 0 || start_sample >= size) return 0;
  return std::min(size - start_sample, length);
}

}  // namespace

void add_bass_note(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
                   double frequency_hz, double gain) {
  const std::int64_t count = fitting(track, start_sample, length_samples);
  const std::int64_t attack = kTrackRateHz / 500;
  const std::int64_t release = std::min<std::int64_t>(kTrackRateHz / 50, length_samples / 3);
  Sawtooth saw(frequency_hz);
  StateVariableFilter filter(1000.0, 0.9);
  double sub_phase = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    if (i % 16 == 0) filter.set_cutoff(220.0 + 1400.0 * std::exp(-t / 0.07));
    sub_phase += 2.0 * std::numbers::pi * frequency_hz / kTrackRateHz;
    const double raw = 0.7 * saw.next() + 0.6 * std::sin(sub_phase);
    double envelope = 0.7 + 0.3 * std::exp(-t / 0.12);
    if (i < attack) envelope *= static_cast<double>(i) / attack;
    if (i >= length_samples - release) {
      envelope *= static_cast<double>(length_samples - i) / static_cast<double>(release);
    }
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * envelope * filter.process(raw).low);
  }
}

void add_pad_chord(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
                   std::int64_t release_samples, std::span<const double> frequencies_hz,
                   double gain) {
  const std::int64_t count = fitting(track, start_sample, length_samples);
  const double attack_s = 0.12;
  std::vector<Sawtooth> saws;
  for (std::size_t n = 0; n < frequencies_hz.size(); ++n) {
    // Slightly apart in pitch and phase, so the pair beats slowly like an ensemble.
    saws.emplace_back(frequencies_hz[n] * 1.004, 0.13 * static_cast<double>(n));
    saws.emplace_back(frequencies_hz[n] / 1.004, 0.57 + 0.21 * static_cast<double>(n));
  }
  StateVariableFilter filter(1100.0, 0.7);
  const double voice_gain =
      gain / std::sqrt(static_cast<double>(std::max<std::size_t>(1, saws.size())));
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    double sum = 0.0;
    for (auto& saw : saws) sum += saw.next();
    double envelope = t < attack_s ? std::sin(0.5 * std::numbers::pi * t / attack_s) : 1.0;
    const std::int64_t left = length_samples - i;
    if (left < release_samples)
      envelope *= static_cast<double>(left) / static_cast<double>(release_samples);
    envelope *= 1.0 + 0.06 * std::sin(2.0 * std::numbers::pi * 4.2 * t);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(voice_gain * envelope * filter.process(sum).low);
  }
}

}  // namespace trastes
