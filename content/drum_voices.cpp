#include "content/drum_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/filters.h"
#include "content/track_timing.h"

namespace trastes {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Samples of a voice of `length_s` that fit in the track from `start_sample`.
std::int64_t fitting_samples(std::span<float> track, std::int64_t start_sample, double length_s) {
  const auto size = static_cast<std::int64_t>(track.size());
  if (start_sample < 0 || start_sample >= size) return 0;
  return std::min(size - start_sample, static_cast<std::int64_t>(length_s * kTrackRateHz));
}

// A short fade at the end of a voice, so that cutting its tail makes no click.
double tail_fade(std::int64_t i, std::int64_t count) {
  const std::int64_t fade = kTrackRateHz / 200;
  return i + fade < count ? 1.0 : static_cast<double>(count - i) / fade;
}

}  // namespace

void add_kick(std::span<float> track, std::int64_t start_sample, double length_s, double gain,
              Random& random) {
  const std::int64_t count = fitting_samples(track, start_sample, std::min(length_s, kKickLengthS));
  double phase = 0.0;
  OnePoleLowPass click_filter(3000.0);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    phase += kTwoPi * (50.0 + 50.0 * std::exp(-t / 0.025)) / kTrackRateHz;
    const double body = std::sin(phase) * std::exp(-t / 0.11);
    const double click = click_filter.process(random.signed_unit()) * std::exp(-t / 0.003);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * (body + 0.6 * click) * tail_fade(i, count));
  }
}

void add_snare(std::span<float> track, std::int64_t start_sample, double gain, Random& random) {
  const std::int64_t count = fitting_samples(track, start_sample, 0.32);
  StateVariableFilter noise_filter(3200.0, 0.7);
  double phase_low = 0.0, phase_high = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    phase_low += kTwoPi * 185.0 / kTrackRateHz;
    phase_high += kTwoPi * 330.0 / kTrackRateHz;
    const double tone = (std::sin(phase_low) + 0.5 * std::sin(phase_high)) * std::exp(-t / 0.05);
    const auto filtered = noise_filter.process(random.signed_unit());
    const double noise = (filtered.band + 0.4 * filtered.high) * std::exp(-t / 0.09);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * (0.55 * tone + 1.1 * noise) * tail_fade(i, count));
  }
}

void add_hat(std::span<float> track, std::int64_t start_sample, double gain, bool open,
             Random& random) {
  const double decay_s = open ? 0.16 : 0.028;
  const std::int64_t count = fitting_samples(track, start_sample, open ? 0.55 : 0.12);
  StateVariableFilter filter(8000.0, 0.9);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    const double noise = filter.process(random.signed_unit()).high;
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * noise * std::exp(-t / decay_s) * tail_fade(i, count));
  }
}

void add_crash(std::span<float> track, std::int64_t start_sample, double gain, Random& random) {
  const std::int64_t count = fitting_samples(track, start_sample, 3.0);
  StateVariableFilter bright(6500.0, 0.6);
  StateVariableFilter body(3500.0, 1.5);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    const double noise = random.signed_unit();
    const double shimmer = bright.process(noise).high + 0.5 * body.process(noise).band;
    const double envelope = 0.7 * std::exp(-t / 0.9) + 0.3 * std::exp(-t / 0.08);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * shimmer * envelope * tail_fade(i, count));
  }
}

}  // namespace trastes
