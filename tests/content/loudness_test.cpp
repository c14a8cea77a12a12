// The loudness meter the generator levels the songs with, against the reference points of the
// broadcast loudness standard and its two gates.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "content/loudness.h"

namespace trastes {
namespace {

constexpr int kRateHz = 48000;

std::vector<float> sine(double hz, double amplitude, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRateHz));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRateHz));
  }
  return out;
}

std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LoudnessMeter, ReadsTheStandardsReferenceTones) {
  // A full-scale 997 Hz sine in one channel reads -3.01; the meter is linear in level.
  struct Case {
    double amplitude, lufs;
  };
  for (const Case c : {Case{1.0, -3.01}, Case{0.1, -23.01}, Case{0.01, -43.01}}) {
    EXPECT_NEAR(integrated_loudness_lufs(sine(997.0, c.amplitude, 5.0), kRateHz), c.lufs, 0.05)
        << c.amplitude;
  }
}

TEST(LoudnessMeter, WeightsFrequenciesAsTheHeadHears) {
  const double mid = integrated_loudness_lufs(sine(997.0, 0.5, 5.0), kRateHz);
  const double high = integrated_loudness_lufs(sine(10000.0, 0.5, 5.0), kRateHz) - mid;
  EXPECT_GT(high, 3.0) << "the high shelf lifts the highs by up to 4 dB";
  EXPECT_LT(high, 4.1) << "the high shelf lifts the highs by up to 4 dB";
  EXPECT_LT(integrated_loudness_lufs(sine(30.0, 0.5, 5.0), kRateHz) - mid, -5.0)
      << "the lowest octave counts for little";
}

TEST(LoudnessMeter, GatesOutSilenceAndQuietPassages) {
  // The blocks that straddle the tone's end hold part of it and count: 0.2 LU of slack.
  const std::vector<float> tone = sine(997.0, 0.1, 5.0);
  const double alone = integrated_loudness_lufs(tone, kRateHz);
  EXPECT_NEAR(integrated_loudness_lufs(joined(tone, std::vector<float>(10 * kRateHz)), kRateHz),
              alone, 0.2)
      << "silence lies under the absolute gate";
  EXPECT_NEAR(integrated_loudness_lufs(joined(tone, sine(997.0, 0.005, 5.0)), kRateHz), alone, 0.2)
      << "a passage 26 dB down lies under the relative gate";
  // 6 dB down is above the relative gate: both halves count, energy-averaged.
  const double mixed = integrated_loudness_lufs(joined(tone, sine(997.0, 0.05, 5.0)), kRateHz);
  EXPECT_NEAR(mixed, alone + 10.0 * std::log10((1.0 + 0.25) / 2.0), 0.1);
  EXPECT_TRUE(std::isinf(integrated_loudness_lufs(std::vector<float>(kRateHz), kRateHz)));
}

}  // namespace
}  // namespace trastes
