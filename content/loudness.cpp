/*
 * Measures the gated loudness of one channel. Each sample passes the two weighting filters in
 * turn, its energy is summed over 100 ms hops, and four neighbouring hops form a block. Two gating
 * passes over the blocks then choose which ones count towards the average.
 */
#include "content/loudness.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace trastes {
namespace {

// A second-order section in direct form I.
struct Biquad {
  // The designers below fill these five by position, with a0 already divided out of a1 and a2; the
  // history after them starts at silence.
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Depends on the previous two inputs and outputs, so samples must arrive in order and each
  // signal needs its own Biquad.
  double process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K-weighting, designed for any rate from their analogue prototypes
// (at 48 kHz they give the standard's published coefficients).
Biquad head_shelf(int rate_hz) {
  const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate_hz);
  const double vh = std::pow(10.0, gain_db / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad low_cut(int rate_hz) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate_hz);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double lufs_of(double mean_square) { return -0.691 + 10.0 * std::log10(mean_square); }

}  // namespace

double integrated_loudness_lufs(std::span<const float> samples, int rate_hz) {
  Biquad shelf = head_shelf(rate_hz), cut = low_cut(rate_hz);
  const std::size_t hop = static_cast<std::size_t>(rate_hz) / 10;  // 100 ms
  std::vector<double> hop_energy;
  double sum = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = cut.process(shelf.process(samples[i]));
    sum += y * y;
    // A tail shorter than a full hop is never stored and does not count.
    if ((i + 1) % hop == 0) {
      hop_energy.push_back(sum);
      sum = 0.0;
    }
  }
  std::vector<double> blocks;  // mean square of each 400 ms block
  // Blocks advance by one hop and so overlap by three quarters: 10 hops give 7 blocks. Under 400
  // ms there are none, and the result is minus infinity.
  for (std::size_t b = 3; b < hop_energy.size(); ++b) {
    blocks.push_back((hop_energy[b - 3] + hop_energy[b - 2] + hop_energy[b - 1] + hop_energy[b]) /
                     static_cast<double>(4 * hop));
  }
  const auto gated_mean = [&](double threshold_lufs) {
    double total = 0.0;
    std::size_t count = 0;
    for (const double block : blocks) {
      // The zero test keeps silent blocks away from the logarithm.
      if (block > 0.0 && lufs_of(block) > threshold_lufs) {
        total += block;
        ++count;
      }
    }
    return count == 0 ? 0.0 : total / static_cast<double>(count);
  };
  const double absolute = gated_mean(-70.0);
  if (absolute <= 0.0) return -std::numeric_limits<double>::infinity();
  // The second threshold follows the programme: a first mean of -20 LUFS drops blocks at -30 or
  // below. The loudest block is at least as loud as the mean, so some block passes.
  const double relative = gated_mean(lufs_of(absolute) - 10.0);
  return lufs_of(relative);
}

}  // namespace trastes
