/*
 * Synthesises the drum kit from decaying sines and filtered noise, one function call per hit. Each
 * call sizes the hit with fitting_samples, starts its own phases and filters afresh, and adds the
 * result to the track, so hits may overlap. The one state that hits share is the caller's random
 * generator, drawn from once per sample written. Changing the order or length of hits therefore
 * changes the noise in the ones that follow.
 */
#include "content/drum_voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/filters.h"
#include "content/track_timing.h"
#include "content/voice_span.h"

namespace trastes {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

void add_kick(std::span<float> track, std::int64_t start_sample, double length_s, double gain,
              const Kit& kit, Random& random) {
  const std::int64_t count =
      fitting_samples(track, start_sample, std::min(length_s, kKickLongestS));
  // The ring fades out over its last stretch rather than stopping: before the next kick the
  // low end is already clear, and nothing under it is uncovered at once.
  const std::int64_t fade =
      std::min(count / 3, static_cast<std::int64_t>(kKickFadeS * kTrackRateHz));
  // From the crest of the wave: the beater's push is all there in the first milliseconds.
  double phase = 0.5 * std::numbers::pi;
  OnePoleLowPass click_filter(4000.0);
  const double drop = kit.kick_start_hz - kit.kick_end_hz;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    // The phase is summed step by step because the pitch moves: it slides from kick_start_hz
    // towards kick_end_hz, with 37 percent of the drop left after 25 ms.
    phase += kTwoPi * (kit.kick_end_hz + drop * std::exp(-t / 0.025)) / kTrackRateHz;
    // Saturating the sine before the decay shapes its harmonics without lengthening its ring.
    const double body = saturate(std::sin(phase), kit.kick_drive) * std::exp(-t / kit.kick_decay_s);
    const double click = click_filter.process(random.signed_unit()) * std::exp(-t / 0.004);
    // The fade runs from 1 at i = count - fade down to 1/fade on the last sample. With fewer than
    // three samples fade is 0, but then the first branch is always taken and nothing is divided by
    // it.
    track[static_cast<std::size_t>(start_sample + i)] += static_cast<float>(
        gain * (body + 0.5 * click) * onset_ramp(i) *
        (i + fade < count ? 1.0 : static_cast<double>(count - i) / static_cast<double>(fade)));
  }
}

void add_snare(std::span<float> track, std::int64_t start_sample, double gain, const Kit& kit,
               Random& random) {
  // Three decay times leave about 5 percent of the noise for tail_fade to close. The 0.3 s floor
  // gives the clap's room, which decays more slowly than a short snare, time to ring.
  const std::int64_t count =
      fitting_samples(track, start_sample, std::max(0.3, 3.0 * kit.snare_decay_s));
  StateVariableFilter wires(kit.snare_noise_hz, 0.8);
  StateVariableFilter clap(1200.0, 1.6);
  double phase_low = 0.0, phase_high = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    phase_low += kTwoPi * kit.snare_tone_hz / kTrackRateHz;
    phase_high += kTwoPi * kit.snare_tone_hz * 1.59 / kTrackRateHz;
    const double tone = (std::sin(phase_low) + 0.5 * std::sin(phase_high)) * std::exp(-t / 0.045);
    // One draw feeds both the wires and the clap, so switching snare_clap does not shift the
    // random sequence for later hits.
    const double white = random.signed_unit();
    const auto filtered = wires.process(white);
    double noise = (filtered.band + 0.5 * filtered.high) * std::exp(-t / kit.snare_decay_s);
    if (kit.snare_clap) {
      // Three hands a few milliseconds apart, then the room.
      const double hands = std::fmod(t, 0.011) < 0.004 && t < 0.033 ? 1.0 : 0.0;
      // The hands sound at 0 to 4, 11 to 15 and 22 to 26 ms. The comparison acts as 0 or 1,
      // bringing the room in with the third hand, at about 0.83 of its full level.
      noise += 1.2 * clap.process(white).band * (hands + std::exp(-t / 0.12) * (t >= 0.022));
    }
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * (0.5 * tone + noise) * tail_fade(i, count));
  }
}

void add_hat(std::span<float> track, std::int64_t start_sample, double gain, bool open,
             const Kit& kit, Random& random) {
  const double decay_s = open ? 6.0 * kit.hat_decay_s : kit.hat_decay_s;
  // The length follows the decay, so an open hat lasts six times as long as a closed one. Nothing
  // here cuts it short when another hat is struck.
  const std::int64_t count = fitting_samples(track, start_sample, 6.0 * decay_s);
  StateVariableFilter filter(kit.hat_hz, 1.2);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    const auto out = filter.process(random.signed_unit());
    const double noise = out.high + 0.6 * out.band;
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
    // A quick splash of 80 ms lies over a wash of 0.9 s. The backing track's swell plays this
    // sound backwards, so changes to the onset also alter how the swell arrives at the first
    // downbeat.
    const double envelope = 0.7 * std::exp(-t / 0.9) + 0.3 * std::exp(-t / 0.08);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * shimmer * envelope * tail_fade(i, count));
  }
}

void add_tom(std::span<float> track, std::int64_t start_sample, double pitch_hz, double gain,
             Random& random) {
  const std::int64_t count = fitting_samples(track, start_sample, 0.45);
  double phase = 0.5 * std::numbers::pi;  // from the crest, like the kick
  OnePoleLowPass stick(2500.0);
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kTrackRateHz;
    // The head starts 12 percent sharp and settles with a 20 ms time constant: a 196 Hz tom begins
    // near 220 Hz.
    phase += kTwoPi * pitch_hz * (1.0 + 0.12 * std::exp(-t / 0.02)) / kTrackRateHz;
    const double head = saturate(std::sin(phase), 1.8) * std::exp(-t / 0.16);
    const double hit = stick.process(random.signed_unit()) * std::exp(-t / 0.006);
    track[static_cast<std::size_t>(start_sample + i)] +=
        static_cast<float>(gain * (head + 0.4 * hit) * onset_ramp(i) * tail_fade(i, count));
  }
}

}  // namespace trastes
