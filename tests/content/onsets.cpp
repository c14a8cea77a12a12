/*
 * Turns a signal into the times at which its energy jumps. The samples can first go through
 * first_difference, which favours sharp attacks, or low_pass, which keeps the low end.
 * detect_onsets then asks rise_curve for energy ratios and reduces each run above the threshold to
 * the time of its peak. The functions share no state.
 */
#include "tests/content/onsets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trastes::test {
namespace {

// Step between points of the curve, and so the resolution of the onset times: 12 samples at 48
// kHz.
constexpr double kHopS = 0.00025;

}  // namespace

std::vector<double> rise_curve(std::span<const float> samples, int rate_hz, double hop_s,
                               const OnsetDetector& detector) {
  // prefix[i] is the sum of the squares of the first i samples, so the mean energy of any span
  // takes one subtraction, however long the window.
  std::vector<double> prefix(samples.size() + 1, 0.0);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    prefix[i + 1] = prefix[i] + static_cast<double>(samples[i]) * samples[i];
  }
  const auto n = static_cast<long long>(samples.size());
  const auto window = std::max(1LL, std::llround(detector.window_s * rate_hz));
  const auto history = std::max(1LL, std::llround(detector.history_s * rate_hz));
  const auto gap = std::llround(detector.gap_s * rate_hz);
  // Spans are cut to the signal, and one lying wholly outside it has mean 0. Near the start there
  // is thus no earlier level, and a sound there is divided by the floor alone.
  const auto mean = [&](long long from, long long to) {
    from = std::clamp(from, 0LL, n);
    to = std::clamp(to, 0LL, n);
    return to > from
               ? (prefix[static_cast<std::size_t>(to)] - prefix[static_cast<std::size_t>(from)]) /
                     static_cast<double>(to - from)
               : 0.0;
  };
  const auto hop = std::max(1LL, std::llround(hop_s * rate_hz));
  std::vector<double> after, before;
  double loudest = 0.0;
  for (long long t = 0; t < n; t += hop) {
    after.push_back(mean(t, t + window));
    before.push_back(mean(t - gap - history, t - gap));
    loudest = std::max(loudest, after.back());
  }
  // The floor keeps faint noise after silence from looking like a huge rise, and its 1e-12 minimum
  // avoids 0 / 0 in a silent signal.
  const double floor = std::max(detector.floor_fraction * loudest, 1e-12);
  std::vector<double> curve(after.size());
  for (std::size_t i = 0; i < after.size(); ++i) curve[i] = after[i] / (before[i] + floor);
  return curve;
}

std::vector<double> detect_onsets(std::span<const float> samples, int rate_hz,
                                  const OnsetDetector& detector) {
  const std::vector<double> curve = rise_curve(samples, rate_hz, kHopS, detector);
  // Must round as rise_curve does, or times drift from indices: at 44.1 kHz a hop is 11 samples,
  // not 11.025.
  const auto hop = std::max(1LL, std::llround(kHopS * rate_hz));
  const double hop_time = static_cast<double>(hop) / rate_hz;
  std::vector<double> onsets;
  double peak = 0.0, peak_time = 0.0, last_above = -1.0;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const double time = static_cast<double>(i) * hop_time;
    if (curve[i] <= detector.rise) continue;
    // The gap runs from the last point above the threshold, not from the peak. With merge_s 0.012,
    // points at 1.000 and 1.010 s join, and one at 1.023 s starts a new onset.
    if (last_above >= 0.0 && time - last_above > detector.merge_s) {
      onsets.push_back(peak_time);
      peak = 0.0;
    }
    if (curve[i] > peak) {
      peak = curve[i];
      peak_time = time;
    }
    last_above = time;
  }
  // The last run has no later rise to close it.
  if (last_above >= 0.0) onsets.push_back(peak_time);
  return onsets;
}

// The first output stays 0, as that sample has no predecessor.
std::vector<float> first_difference(std::span<const float> samples) {
  std::vector<float> out(samples.size());
  for (std::size_t i = 1; i < samples.size(); ++i) out[i] = samples[i] - samples[i - 1];
  return out;
}

std::vector<float> low_pass(std::span<const float> samples, int rate_hz, double cutoff_hz) {
  // Share of the remaining distance covered per sample: about 0.019 for 150 Hz at 48 kHz.
  const double k = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_hz / rate_hz);
  std::vector<float> out(samples.begin(), samples.end());
  // Two stages forwards and two backwards: the delays cancel, so onsets keep their times.
  for (int stage = 0; stage < 4; ++stage) {
    double state = 0.0;
    const auto run = [&](float& sample) {
      sample = static_cast<float>(state += k * (sample - state));
    };
    if (stage % 2 == 0) {
      std::for_each(out.begin(), out.end(), run);
    } else {
      std::for_each(out.rbegin(), out.rend(), run);
    }
  }
  return out;
}

}  // namespace trastes::test
