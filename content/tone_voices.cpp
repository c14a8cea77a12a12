/*
 * Synthesises chords and adds them onto what a track already holds. add_chord limits the span to
 * the track, then runs one note per frequency through it, each with its own oscillators and
 * filter. The note makes the timbre and its natural decay, while add_chord multiplies in the
 * attack, the release and the chord's gain. A note carries state from sample to sample, so its
 * samples must be asked for once each, in order from 0.
 */
#include "content/tone_voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "content/filters.h"
#include "content/track_timing.h"
#include "content/voice_span.h"

namespace trastes {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Square wave from two band-limited saws half a cycle apart.
struct Square {
  Sawtooth a, b;
  explicit Square(double hz, double phase) : a(hz, phase), b(hz, phase + 0.5) {}
  // Subtracting the half-cycle shift cancels the even harmonics and leaves the odd ones of a
  // square.
  double next() { return 0.5 * (a.next() - b.next()); }
};

// One note of a harmony voice; `t` is seconds since the note began.
class HarmonyNote {
 public:
  HarmonyNote(HarmonyVoice voice, double hz, double seed)
      : voice_(voice),
        hz_(hz),
        saws_{Sawtooth(hz * 1.0045, seed),       Sawtooth(hz / 1.0045, seed + 0.31),
              Sawtooth(hz * 1.011, seed + 0.57), Sawtooth(hz / 1.011, seed + 0.11),
              Sawtooth(hz * 1.019, seed + 0.83), Sawtooth(hz / 1.019, seed + 0.47),
              Sawtooth(hz, seed + 0.71)},
        square_(hz, seed),
        filter_(2000.0, 0.9) {}

  double next(std::int64_t i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    // Counts cycles without wrapping: the organ's 0.5 harmonic and the piano's stretched partials
    // are not whole multiples, so they would jump if this went back to 0.
    phase_ += hz_ / kTrackRateHz;
    const double angle = kTwoPi * phase_;
    switch (voice_) {
      case HarmonyVoice::kElectricPiano: {
        // The modulation depth falls from 1.85 towards 0.25, so the note starts bright and
        // mellows.
        const double index = 0.25 + 1.6 * std::exp(-t / 0.25);
        const double tine = std::sin(angle + index * std::sin(angle));
        const double bell = 0.25 * std::sin(14.0 * angle) * std::exp(-t / 0.05);
        return (tine + bell) * std::exp(-t / 1.8) * (1.0 + 0.15 * std::sin(kTwoPi * 4.5 * t));
      }
      case HarmonyVoice::kOrgan: {
        constexpr std::array<double, 6> kDrawbars{1.0, 0.8, 0.6, 0.5, 0.3, 0.25};
        constexpr std::array<double, 6> kHarmonics{0.5, 1.0, 2.0, 3.0, 4.0, 6.0};
        const double wobble = angle + 0.25 * std::sin(kTwoPi * 6.2 * t);
        double sum = 0.0;
        for (std::size_t h = 0; h < kDrawbars.size(); ++h)
          sum += kDrawbars[h] * std::sin(kHarmonics[h] * wobble);
        return 0.45 * saturate(0.5 * sum, 1.5) + 0.2 * std::sin(3.0 * angle) * std::exp(-t / 0.02);
      }
      case HarmonyVoice::kStrings: {
        // The cutoff drifts between 2100 and 2700 Hz. Setting it every 32 samples saves work, and
        // i = 0 replaces the constructor's 2000 Hz before the first sample.
        if (i % 32 == 0) filter_.set_cutoff(2400.0 + 300.0 * std::sin(kTwoPi * 0.3 * t));
        double sum = 0.0;
        for (std::size_t s = 0; s < 4; ++s) sum += saws_[s].next();
        const double bow = 1.0 - std::exp(-t / 0.25);
        return 0.4 * bow * filter_.process(sum).low;
      }
      case HarmonyVoice::kClav: {
        if (i % 16 == 0) filter_.set_cutoff(900.0 + 4200.0 * std::exp(-t / 0.05));
        return 0.9 * filter_.process(square_.next()).band * std::exp(-t / 0.35);
      }
      case HarmonyVoice::kPiano: {
        double sum = 0.0;
        for (int h = 1; h <= 7; ++h) {
          // Partials run slightly sharp, as on stiff strings: the seventh sits at 7.137 times the
          // pitch. Higher ones also die sooner, at 6.9 per second against 1.5 for the first.
          const double stretch = h * (1.0 + 0.0004 * h * h);
          sum += std::sin(stretch * angle) / (h * h * 0.5 + 0.5) * std::exp(-t * (0.6 + 0.9 * h));
        }
        return 0.9 * sum;
      }
      case HarmonyVoice::kMallet: {
        const double index = 2.5 * std::exp(-t / 0.03);
        return std::sin(angle + index * std::sin(4.0 * angle)) * std::exp(-t / 0.32);
      }
      case HarmonyVoice::kBrass: {
        // The filter opens from 500 Hz to about 2500 Hz at 0.14 s, then closes slowly.
        if (i % 16 == 0)
          filter_.set_cutoff(500.0 + 2800.0 * (1.0 - std::exp(-t / 0.06)) * std::exp(-t / 0.6));
        const double raw = saws_[0].next() + saws_[1].next();
        return 0.55 * filter_.process(raw).low;
      }
      case HarmonyVoice::kDriven: {
        if (i % 32 == 0) filter_.set_cutoff(2600.0);
        // Both saws are summed before saturating, so their detuning beats inside the distortion;
        // the low-pass then softens the added harmonics.
        const double raw = saws_[0].next() + saws_[1].next();
        return 0.4 * filter_.process(saturate(raw, 5.0)).low;
      }
      case HarmonyVoice::kPulse: {
        if (i % 16 == 0) filter_.set_cutoff(1200.0 + 2800.0 * std::exp(-t / 0.15));
        return 0.6 * filter_.process(square_.next()).low * (0.55 + 0.45 * std::exp(-t / 0.2));
      }
      case HarmonyVoice::kSupersaw: {
        if (i % 32 == 0) filter_.set_cutoff(5000.0);
        double sum = 0.0;
        for (auto& saw : saws_) sum += saw.next();
        return 0.3 * filter_.process(sum).low;
      }
    }
    return 0.0;
  }

 private:
  HarmonyVoice voice_;
  double hz_;
  double phase_ = 0.0;
  // Detuned in pairs above and below the pitch, so voices that take the first two or four stay
  // centred on it; the order matters.
  std::array<Sawtooth, 7> saws_;
  Square square_;
  StateVariableFilter filter_;
};

// Attack of each voice: a bow and a swelling organ start softly, struck voices at once.
double attack_s(HarmonyVoice voice) {
  switch (voice) {
    case HarmonyVoice::kStrings:
      return 0.3;
    case HarmonyVoice::kSupersaw:
    case HarmonyVoice::kOrgan:
    case HarmonyVoice::kDriven:
      return 0.01;
    default:
      return 0.003;
  }
}

}  // namespace

void add_chord(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
               std::int64_t release_samples, std::span<const double> frequencies_hz, double gain,
               HarmonyVoice voice) {
  const std::int64_t count = fitting_samples(track, start_sample, length_samples);
  if (count == 0) return;
  // Dividing by the root of the note count keeps chords about equally loud: four notes get half
  // the gain each. The minimum of 1 avoids dividing by zero for an empty chord.
  const double voice_gain =
      gain / std::sqrt(static_cast<double>(std::max<std::size_t>(1, frequencies_hz.size())));
  const double attack = attack_s(voice);
  // Never longer than the note, and at least 1 because it is a divisor below.
  const std::int64_t release = std::max<std::int64_t>(1, std::min(release_samples, length_samples));
  for (std::size_t n = 0; n < frequencies_hz.size(); ++n) {
    HarmonyNote note(voice, frequencies_hz[n], 0.17 * static_cast<double>(n + 1));
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kTrackRateHz;
      double envelope = t < attack ? std::sin(0.5 * std::numbers::pi * t / attack) : 1.0;
      // Counted to the note's full length, not to count: a note cut off by the track's end does
      // not fade early.
      const std::int64_t left = length_samples - i;
      if (left < release) envelope *= static_cast<double>(left) / static_cast<double>(release);
      track[static_cast<std::size_t>(start_sample + i)] +=
          static_cast<float>(voice_gain * envelope * note.next(i));
    }
  }
}

}  // namespace trastes
