/*
 * Mixes one percussion stroke into a mono track, adding to the samples already there.
 * add_percussion sets the level and picks the recipe: filtered noise, decaying sines, both
 * together for the conga, or the shared tom voice. Noise strokes draw from the caller's generator
 * once per sample, so the order of strokes changes the noise that later ones get.
 */
#include "content/percussion_voices.h"

#include <cmath>
#include <numbers>

#include "content/drum_voices.h"
#include "content/filters.h"
#include "content/track_timing.h"
#include "content/voice_span.h"

namespace trastes {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Band-passed noise with a short swell: beads in a shaker, jingles of a tambourine.
void add_noise_stroke(std::span<float> track, std::int64_t at, double centre_hz, double q,
                      double attack_s, double decay_s, double gain, Random& random) {
  // Six decay times after the attack the envelope is down to exp(-6), about 0.0025, so little is
  // left for tail_fade to remove. A shaker asks for 0.012 + 6 × 0.03 = 0.192 s.
  const std::int64_t count = fitting_samples(track, at, attack_s + 6.0 * decay_s);
  StateVariableFilter filter(centre_hz, q);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    // Both branches give 1 at t = attack_s, so the swell meets the decay without a step.
    const double envelope = t < attack_s ? t / attack_s : std::exp(-(t - attack_s) / decay_s);
    track[static_cast<std::size_t>(at + i)] += static_cast<float>(
        gain * filter.process(random.signed_unit()).band * envelope * tail_fade(i, count));
  }
}

// Struck metal or a drum head: a few sine modes, each with its own decay.
void add_modes(std::span<float> track, std::int64_t at, std::span<const double> hz,
               std::span<const double> levels, double decay_s, double gain) {
  const std::int64_t count = fitting_samples(track, at, 6.0 * decay_s);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    double sum = 0.0;
    // Mode m dies away 1 + m times as fast as the first, so the ring grows purer: the cowbell's
    // 540 Hz fades over 0.09 s, its 800 Hz over 0.045 s. `levels` needs an entry for each of `hz`.
    for (std::size_t m = 0; m < hz.size(); ++m)
      sum += levels[m] * std::sin(kTwoPi * hz[m] * t) *
             std::exp(-t * (1.0 + static_cast<double>(m)) / decay_s);
    track[static_cast<std::size_t>(at + i)] += static_cast<float>(gain * sum * tail_fade(i, count));
  }
}

}  // namespace

void add_percussion(std::span<float> track, std::int64_t start_sample, Percussion kind, double gain,
                    bool accent, Random& random) {
  const double level = accent ? gain : 0.7 * gain;
  switch (kind) {
    case Percussion::kShaker:
      add_noise_stroke(track, start_sample, 6500.0, 1.5, 0.012, 0.03, level, random);
      break;
    case Percussion::kTambourine:
      add_noise_stroke(track, start_sample, 9000.0, 3.0, 0.002, 0.07, 1.3 * level, random);
      break;
    case Percussion::kRide:
      add_noise_stroke(track, start_sample, 5200.0, 2.5, 0.001, 0.18, 0.8 * level, random);
      break;
    case Percussion::kCowbell: {
      constexpr double hz[] = {540.0, 800.0};
      constexpr double levels[] = {0.6, 0.5};
      add_modes(track, start_sample, hz, levels, 0.09, 0.5 * level);
      break;
    }
    case Percussion::kConga: {
      // Accented, the modes are 330, 495 and 792 Hz; otherwise 220, 330 and 528 Hz.
      const double base = accent ? 330.0 : 220.0;
      const double hz[] = {base, 1.5 * base, 2.4 * base};
      constexpr double levels[] = {1.0, 0.35, 0.15};
      add_modes(track, start_sample, hz, levels, 0.07, 0.8 * level);
      // A burst of some 36 ms over the drum's tone, for the slap of the hand.
      add_noise_stroke(track, start_sample, 2500.0, 1.0, 0.0005, 0.006, 0.6 * level, random);
      break;
    }
    case Percussion::kRim: {
      constexpr double hz[] = {1700.0, 520.0};
      constexpr double levels[] = {0.7, 0.5};
      add_modes(track, start_sample, hz, levels, 0.025, 0.8 * level);
      break;
    }
    case Percussion::kTom:
      add_tom(track, start_sample, accent ? 196.0 : 147.0, 1.2 * level, random);
      break;
  }
}

}  // namespace trastes
