#include "content/track_mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "content/filters.h"
#include "content/loudness.h"
#include "content/track_timing.h"

namespace trastes {
namespace {

constexpr double kLookaheadS = 0.004;  // the limiter sees a peak coming and turns down before it
constexpr double kReleaseS = 0.12;     // and lets go gently, so the turning down is not heard
constexpr int kLevelPasses = 8;        // limiting takes a little loudness: measured and made up
constexpr double kLevelToleranceLu = 0.05;
constexpr double kLowShelfHz = 150.0;
constexpr double kPresenceHz = 2500.0;
constexpr double kPresenceQ = 0.8;
constexpr double kAirHz = 8000.0;  // limiting takes a little loudness: measured and made up

double gain_for(double from_lufs, double to_lufs) {
  return std::pow(10.0, (to_lufs - from_lufs) / 20.0);
}

void scale(std::span<float> track, double gain) {
  for (float& sample : track) sample = static_cast<float>(sample * gain);
}

// Minimum of `values` over the window [i - radius, i + radius] for every i.
std::vector<double> sliding_min(const std::vector<double>& values, std::size_t radius) {
  std::vector<double> out(values.size());
  std::deque<std::size_t> window;  // indices of increasing values
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n + radius; ++i) {
    if (i < n) {
      while (!window.empty() && values[window.back()] >= values[i]) window.pop_back();
      window.push_back(i);
    }
    if (i >= radius) {
      const std::size_t centre = i - radius;
      while (window.front() + radius < centre) window.pop_front();
      out[centre] = values[window.front()];
    }
  }
  return out;
}

// The gain a look-ahead limiter applies: never above what keeps every peak under the ceiling,
// smoothed in by the look-ahead and released slowly.
std::vector<double> limiter_gain(std::span<const float> backing, std::span<const float> guitar) {
  const std::size_t n = backing.size();
  std::vector<double> needed(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double peak =
        std::max({std::fabs(backing[i] + guitar[i]), std::fabs(backing[i]), std::fabs(guitar[i])});
    needed[i] = peak > kMixCeiling ? kMixCeiling / peak : 1.0;
  }
  const auto radius = static_cast<std::size_t>(kLookaheadS * kTrackRateHz);
  const std::vector<double> floor = sliding_min(needed, radius);
  // A moving average no wider than the minimum's window stays under every peak's need.
  std::vector<double> gain(n);
  double sum = 0.0;
  for (std::size_t i = 0; i < n + radius; ++i) {
    if (i < n) sum += floor[i];
    if (i >= 2 * radius + 1 && i - 2 * radius - 1 < n) sum -= floor[i - 2 * radius - 1];
    if (i >= radius) {
      const std::size_t centre = i - radius;
      const std::size_t first = centre > radius ? centre - radius : 0;
      const std::size_t last = std::min(n - 1, centre + radius);
      gain[centre] = sum / static_cast<double>(last - first + 1);
    }
  }
  const double release = 1.0 - std::exp(-1.0 / (kReleaseS * kTrackRateHz));
  double held = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    held = std::min(gain[i], held + (1.0 - held) * release);
    gain[i] = std::min(held, needed[i]);
  }
  return gain;
}

std::vector<float> sum_of(std::span<const float> a, std::span<const float> b) {
  std::vector<float> out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] + b[i];
  return out;
}

}  // namespace

void cut_below(std::span<float> track, double cutoff_hz) {
  // Once forwards and once backwards: the phase shifts cancel, so the kick keeps its time.
  StateVariableFilter forwards(cutoff_hz, 0.7071), backwards(cutoff_hz, 0.7071);
  for (float& sample : track) sample = static_cast<float>(forwards.process(sample).high);
  for (auto it = track.rbegin(); it != track.rend(); ++it)
    *it = static_cast<float>(backwards.process(*it).high);
}

void shape_tone(std::span<float> track, const MasterTone& tone) {
  // Half of each gain on the way forwards and half backwards: the phases cancel.
  const auto half_gain = [](double db) { return std::pow(10.0, db / 40.0) - 1.0; };
  const double low = half_gain(tone.low_db), presence = half_gain(tone.presence_db),
               air = half_gain(tone.air_db);
  const auto pass = [&](auto begin, auto end) {
    StateVariableFilter low_shelf(kLowShelfHz, 0.7071), band(kPresenceHz, kPresenceQ),
        high_shelf(kAirHz, 0.7071);
    for (auto it = begin; it != end; ++it) {
      const double x = *it;
      const double shelved = x + low * low_shelf.process(x).low;
      const double lifted = shelved + presence * band.process(shelved).band / kPresenceQ;
      *it = static_cast<float>(lifted + air * high_shelf.process(lifted).high);
    }
  };
  pass(track.begin(), track.end());
  pass(track.rbegin(), track.rend());
}

void master_song(std::span<float> backing, std::span<float> guitar) {
  // The limiter takes a little loudness, and more from the louder track: level, limit,
  // measure again, aiming above the target by what the limiter took the last time.
  double limiter_loss_lu = 0.0;
  for (int pass = 0; pass < kLevelPasses; ++pass) {
    const double backing_lufs = integrated_loudness_lufs(backing, kTrackRateHz);
    const double guitar_lufs = integrated_loudness_lufs(guitar, kTrackRateHz);
    const double mix_lufs = integrated_loudness_lufs(sum_of(backing, guitar), kTrackRateHz);
    const double guitar_error = backing_lufs - kGuitarBelowBackingLu - guitar_lufs;
    if (pass > 0 && std::fabs(mix_lufs - kMixLoudnessLufs) < kLevelToleranceLu &&
        std::fabs(guitar_error) < kLevelToleranceLu) {
      break;
    }
    scale(guitar, gain_for(0.0, guitar_error));
    const double unlimited_lufs = integrated_loudness_lufs(sum_of(backing, guitar), kTrackRateHz);
    const double makeup = gain_for(unlimited_lufs, kMixLoudnessLufs + limiter_loss_lu);
    scale(backing, makeup);
    scale(guitar, makeup);
    const std::vector<double> gain = limiter_gain(backing, guitar);
    for (std::size_t i = 0; i < backing.size(); ++i) {
      backing[i] = static_cast<float>(backing[i] * gain[i]);
      guitar[i] = static_cast<float>(guitar[i] * gain[i]);
    }
    const double limited_lufs = integrated_loudness_lufs(sum_of(backing, guitar), kTrackRateHz);
    limiter_loss_lu += kMixLoudnessLufs - limited_lufs;
  }
}

}  // namespace trastes
