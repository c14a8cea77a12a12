// Mastering a song's two tracks together: the limiter's ceiling holds for each track and for
// their sum, the levels land where the game needs them, and the filters keep the beat's time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/loudness.h"
#include "content/random.h"
#include "content/track_mastering.h"
#include "content/track_timing.h"

namespace trastes {
namespace {

std::vector<float> sine(double hz, double amplitude, std::size_t samples) {
  std::vector<float> out(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    out[i] = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kTrackRateHz));
  }
  return out;
}

double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// A loud, spiky backing (decaying bursts on a beat over noise) and a guitar whose peaks line
// up with the backing's, so that only a shared limiter keeps their sum under the ceiling.
struct Song {
  std::vector<float> backing, guitar;
};

Song spiky_song(double seconds) {
  const auto n = static_cast<std::size_t>(seconds * kTrackRateHz);
  Song song{std::vector<float>(n), sine(330.0, 0.3, n)};
  Random random(7);
  for (std::size_t i = 0; i < n; ++i) {
    const double since_beat = static_cast<double>(i % (kTrackRateHz / 2)) / kTrackRateHz;
    song.backing[i] = static_cast<float>(2.5 * std::exp(-since_beat / 0.05) *
                                             std::sin(2.0 * std::numbers::pi * 60.0 * since_beat) +
                                         0.2 * random.signed_unit());
    if (i % (kTrackRateHz / 2) < 200) song.guitar[i] = song.backing[i] > 0 ? 1.2f : -1.2f;
  }
  return song;
}

TEST(MasterSong, HoldsTheCeilingAndSetsBothLevels) {
  Song song = spiky_song(20.0);
  master_song(song.backing, song.guitar);
  float backing_peak = 0.0f, guitar_peak = 0.0f, sum_peak = 0.0f;
  std::vector<float> sum(song.backing.size());
  for (std::size_t i = 0; i < sum.size(); ++i) {
    sum[i] = song.backing[i] + song.guitar[i];
    backing_peak = std::max(backing_peak, std::fabs(song.backing[i]));
    guitar_peak = std::max(guitar_peak, std::fabs(song.guitar[i]));
    sum_peak = std::max(sum_peak, std::fabs(sum[i]));
  }
  const float ceiling = kMixCeiling * 1.00001f;  // the rounding of one float product
  EXPECT_LE(sum_peak, ceiling);
  EXPECT_LE(backing_peak, ceiling);
  EXPECT_LE(guitar_peak, ceiling);
  EXPECT_NEAR(integrated_loudness_lufs(sum, kTrackRateHz), kMixLoudnessLufs, 0.5);
  EXPECT_NEAR(integrated_loudness_lufs(song.backing, kTrackRateHz) -
                  integrated_loudness_lufs(song.guitar, kTrackRateHz),
              kGuitarBelowBackingLu, 0.5);
}

TEST(CutBelow, RemovesTheSubsonicsAndKeepsTheBeatInPlace) {
  const std::size_t n = 4 * kTrackRateHz;
  std::vector<float> rumble = sine(15.0, 0.5, n), bass = sine(120.0, 0.5, n);
  cut_below(rumble, 35.0);
  cut_below(bass, 35.0);
  EXPECT_LT(rms(rumble, n / 4, 3 * n / 4), 0.5 / std::sqrt(2.0) * 0.05) << "26 dB down at 15 Hz";
  EXPECT_NEAR(rms(bass, n / 4, 3 * n / 4), 0.5 / std::sqrt(2.0), 0.01);
  // No phase shift: a click stays at its sample.
  std::vector<float> click(n);
  click[n / 2] = 1.0f;
  cut_below(click, 35.0);
  const auto loudest = std::max_element(
      click.begin(), click.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_EQ(loudest - click.begin(), static_cast<std::ptrdiff_t>(n / 2));
}

TEST(ShapeTone, LiftsAndCutsEachBandByItsGain) {
  const std::size_t n = 2 * kTrackRateHz;
  struct Case {
    double hz;
    MasterTone tone;
    double gain_db;
  };
  for (const Case c :
       {Case{100.0, {0, 0, 0}, 0.0}, Case{2500.0, {0, 6, 0}, 6.0}, Case{20.0, {-8, 0, 0}, -8.0},
        Case{15000.0, {0, 0, 5}, 5.0}, Case{900.0, {-8, 0, 5}, 0.0}}) {
    std::vector<float> tone = sine(c.hz, 0.1, n);
    shape_tone(tone, c.tone);
    const double gain_db = 20.0 * std::log10(rms(tone, n / 4, 3 * n / 4) / (0.1 / std::sqrt(2.0)));
    EXPECT_NEAR(gain_db, c.gain_db, 1.0) << c.hz << " Hz";
  }
}

}  // namespace
}  // namespace trastes
