/*
 * Synthesises one bass note at a time and adds it to whatever the track already holds.
 * add_bass_note builds a fresh BassSynth for each note, takes one sample from it per pass of its
 * loop and shapes that with a linear attack and release. Oscillator phase and filter memory live
 * in the synth, so next must be called once per sample, with i counting up from zero.
 */
#include "content/bass_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/filters.h"
#include "content/track_timing.h"
#include "content/voice_span.h"

namespace trastes {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One sample of the voice, `t` seconds into the note; `phase` runs in cycles.
struct BassSynth {
  BassVoice voice;
  double frequency_hz;
  // Members are initialised in the order declared, so frequency_hz must stay above the oscillators
  // that read it.
  Sawtooth saw{frequency_hz};
  Sawtooth saw_detuned{frequency_hz * 1.006, 0.37};
  // The 1000 Hz is never heard: each voice that uses the filter sets its cutoff at i = 0, before
  // the first sample passes through.
  StateVariableFilter filter{1000.0, 0.8};
  double phase = 0.0;

  double next(std::int64_t i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    phase += frequency_hz / kTrackRateHz;
    const double angle = kTwoPi * phase;
    switch (voice) {
      case BassVoice::kFinger: {
        // The higher a partial, the sooner it dies: a fingered string.
        double sum = 0.0;
        for (int h = 1; h <= 6; ++h)
          sum += std::sin(h * angle) / h * std::exp(-t * (0.3 + 3.0 * (h - 1)));
        return 0.9 * saturate(sum, 1.6);
      }
      case BassVoice::kPick: {
        if (i % 16 == 0) filter.set_cutoff(600.0 + 2500.0 * std::exp(-t / 0.05));
        const double raw = 0.6 * saw.next() + 0.4 * saw_detuned.next();
        return 0.8 * saturate(filter.process(raw).low, 3.5);
      }
      case BassVoice::kSub: {
        const double bend = 1.0 + 0.08 * std::exp(-t / 0.03);
        // The step above already advanced phase by the plain frequency, so only the excess is
        // added here: 8 percent at the start, about 3 percent after 30 ms.
        phase += (bend - 1.0) * frequency_hz / kTrackRateHz;
        return 0.9 * saturate(std::sin(angle), 2.8);
      }
      case BassVoice::kFm: {
        // Modulator and carrier share one frequency, so the partials stay harmonic while the index
        // falls from 3.0 towards 0.8.
        const double index = 0.8 + 2.2 * std::exp(-t / 0.025);
        return 0.85 * std::sin(angle + index * std::sin(angle)) * (0.6 + 0.4 * std::exp(-t / 0.3));
      }
      case BassVoice::kAcid: {
        if (i % 16 == 0) filter.set_cutoff(300.0 + 2600.0 * std::exp(-t / 0.09));
        return 0.7 * saturate(filter.process(saw.next()).low * 1.6, 2.0);
      }
      case BassVoice::kSynth: {
        if (i % 16 == 0) filter.set_cutoff(260.0 + 1500.0 * std::exp(-t / 0.07));
        const double raw = 0.7 * saw.next() + 0.6 * std::sin(angle);
        return 0.9 * saturate(filter.process(raw).low, 1.8);
      }
    }
    return 0.0;
  }
};

}  // namespace

void add_bass_note(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
                   double frequency_hz, double gain, BassVoice voice) {
  const std::int64_t count = fitting_samples(track, start_sample, length_samples);
  // The kick carries the attack of the low end; the bass swells in under it.
  const std::int64_t attack = kTrackRateHz * 3 / 1000;
  // 25 ms, or a third of a shorter note: one of 30 ms releases over 10 ms and keeps its body.
  const std::int64_t release = std::min<std::int64_t>(kTrackRateHz / 40, length_samples / 3);
  BassSynth synth{voice, frequency_hz};
  if (voice == BassVoice::kAcid) synth.filter = StateVariableFilter(1000.0, 3.5);
  for (std::int64_t i = 0; i < count; ++i) {
    double envelope = 1.0;
    if (i < attack) envelope *= static_cast<double>(i) / static_cast<double>(attack);
    if (i >= length_samples - release)
      envelope *= static_cast<double>(length_samples - i) / static_cast<double>(release);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * envelope * synth.next(i));
  }
}

}  // namespace trastes
