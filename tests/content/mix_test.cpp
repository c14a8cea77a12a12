// The tracks as the game plays them, both at gain 1: how each song's mix opens, peaks and
// measures, how its sections change the backing, and that the ten backing tracks differ
// in their spectra.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/loudness.h"
#include "songs/chart.h"
#include "songs/song_table.h"
#include "tests/content/band_spectrum.h"
#include "tests/content/decoded_track.h"

namespace trastes {
namespace {

// Levels in dBFS are relative to full scale, a sample value of 1.0. The test turns this one into
// an amplitude before it compares samples.
constexpr double kSilenceDbfs = -50.0;
constexpr double kLongestOpeningSilenceS = 0.3;
constexpr double kMixLufs = -16.0;
constexpr double kMixToleranceLu = 1.0;
constexpr int kBands = 40;
constexpr double kLowestBandHz = 30.0;
constexpr double kHighestBandHz = 16000.0;
constexpr double kLeastSpectralDistanceDb = 3.0;
constexpr double kBreakBelowFinalChorusDb = 3.0;

struct SongAudio {
  test::DecodedTrack backing, guitar;
};

// Each song's tracks are decoded once for all the tests that read them.
const SongAudio& audio_of(int song) {
  // Inserting into a std::map leaves references to its other elements valid, so a reference
  // returned for one song still holds after later songs are decoded. The static map keeps them
  // until the program ends.
  static std::map<int, SongAudio> decoded;
  if (const auto it = decoded.find(song); it != decoded.end()) return it->second;
  const SongInfo info = song_info(song).value();
  const auto path = [](int sound) {
    return std::string(TRASTES_ASSETS_DIR) + "/sounds/" + std::to_string(sound) + ".ogg";
  };
  return decoded[song] = {test::decode_track(path(info.backing_sound)),
                          test::decode_track(path(info.guitar_sound))};
}

// Seconds into the track at which a note charted at `tick` reaches the hit line. Ticks count
// frames, and the note travels for another 720 / velocidad frames. With velocidad 6 and 60 fps,
// tick 60 arrives at (60 + 120) / 60 = 3 s.
double hit_line_s(const SongInfo& info, double tick) {
  return (tick + 720.0 / info.velocidad) / info.desired_fps;
}

// Mean square of `samples` from `from_s` to `to_s`, in dB.
double level_db(const std::vector<float>& samples, int rate_hz, double from_s, double to_s) {
  // The start is clamped at zero before the cast, because converting a negative double to an
  // unsigned type is undefined. The end is clamped to the number of samples.
  const auto from = static_cast<std::size_t>(std::max(0.0, from_s) * rate_hz);
  const auto to = std::min(samples.size(), static_cast<std::size_t>(to_s * rate_hz));
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
  // An empty span divides by 1 instead of 0, and the added 1e-30 keeps the logarithm finite: pure
  // silence reads as -300 dB, a steady full-scale value as 0 dB.
  return 10.0 * std::log10(sum / static_cast<double>(std::max<std::size_t>(1, to - from)) + 1e-30);
}

// Gives each instance a readable suffix such as Song3. GoogleTest accepts only letters, digits and
// underscores here, and the suffixes must be unique within a suite.
std::string song_name(const testing::TestParamInfo<int>& info) {
  return "Song" + std::to_string(info.param);
}

class SongMix : public testing::TestWithParam<int> {};

TEST_P(SongMix, OpensWithSoundPeaksBelowFullScaleAndMeasuresItsLoudness) {
  const SongAudio& audio = audio_of(GetParam());
  const auto& backing = audio.backing.samples;
  const auto& guitar = audio.guitar.samples;
  ASSERT_FALSE(backing.empty());
  // The loop that sums the tracks uses one index for both, so their lengths must match before it
  // runs.
  ASSERT_EQ(backing.size(), guitar.size());
  const int rate = audio.backing.rate_hz;

  // Amplitude for a level in dB: 10^(-50 / 20) is about 0.0032 of full scale.
  const float silence = static_cast<float>(std::pow(10.0, kSilenceDbfs / 20.0));
  // If no sample reaches the threshold this is end(), so the opening counts as the whole track and
  // a silent one fails unless it is shorter than the limit.
  const auto first_sound = std::find_if(backing.begin(), backing.end(),
                                        [&](float s) { return std::fabs(s) >= silence; });
  const double opening_s = static_cast<double>(first_sound - backing.begin()) / rate;
  EXPECT_LE(opening_s, kLongestOpeningSilenceS) << "the backing opens with silence";

  // The sum is kept in floats without clipping, so a peak over 1.0 stays visible to the check
  // below.
  std::vector<float> mix(backing.size());
  float peak = 0.0f;
  for (std::size_t i = 0; i < mix.size(); ++i) {
    mix[i] = backing[i] + guitar[i];
    peak = std::max(peak, std::fabs(mix[i]));
  }
  EXPECT_LE(peak, 1.0f) << "the two tracks together go over full scale";

  const double mix_lufs = integrated_loudness_lufs(mix, rate);
  EXPECT_NEAR(mix_lufs, kMixLufs, kMixToleranceLu);
  // Positive when the backing is the louder track: a backing at -18 LUFS with a guitar at -21 LUFS
  // gives 3 LU, inside the accepted 0 to 6.
  const double below_lu =
      integrated_loudness_lufs(backing, rate) - integrated_loudness_lufs(guitar, rate);
  EXPECT_GE(below_lu, 0.0) << "the guitar is louder than its backing";
  EXPECT_LE(below_lu, 6.0) << "the guitar is buried under its backing";
  std::printf("song %d: mix %.2f LUFS, guitar %.2f LU below the backing, peak %.3f\n", GetParam(),
              mix_lufs, below_lu, peak);
}

TEST_P(SongMix, TheBreakIsQuieterThanTheFinalChorus) {
  const int song = GetParam();
  const SongInfo info = song_info(song).value();
  const Arrangement& a = arrangement_of(song);
  const SongAudio& audio = audio_of(song);
  // Length of a bar in ticks: 10 ticks per step, 4 steps per beat and 4 beats make 160.
  const int bar_ticks = a.ticks_per_step * a.steps_per_beat * a.beats_per_bar;
  // From the start of the section's first bar to the start of the bar after its last. With
  // 160-tick bars, 4 bars from bar 3 span ticks 480 to 1120 past the grid offset.
  const auto span_s = [&](const SongSection& section) {
    return std::pair(
        hit_line_s(info, a.grid_offset_ticks + section.first_bar * bar_ticks),
        hit_line_s(info, a.grid_offset_ticks + (section.first_bar + section.bars) * bar_ticks));
  };
  // Finds the first section of a kind, or end() when the song has none; the asserts below must
  // therefore come before either result is dereferenced.
  const auto find = [&](SectionKind kind) {
    return std::find_if(a.sections.begin(), a.sections.end(),
                        [&](const SongSection& s) { return s.kind == kind; });
  };
  const auto breakdown = find(SectionKind::kBreakdown);
  const auto final_chorus = find(SectionKind::kFinalChorus);
  ASSERT_NE(breakdown, a.sections.end());
  ASSERT_NE(final_chorus, a.sections.end());
  const auto [break_from, break_to] = span_s(*breakdown);
  const auto [final_from, final_to] = span_s(*final_chorus);
  const double break_db =
      level_db(audio.backing.samples, audio.backing.rate_hz, break_from, break_to);
  // Taken as a maximum over the whole chart, so the result doesn't depend on the order of its
  // entries.
  int last_tick = 0;
  for (const ChartEntry& entry : chart_of(song)) last_tick = std::max(last_tick, entry.tick);
  // Measuring stops at the last note if the section runs past it, so the ring-out and the silence
  // after it don't pull the chorus's mean down.
  const double final_db = level_db(audio.backing.samples, audio.backing.rate_hz, final_from,
                                   std::min(final_to, hit_line_s(info, last_tick)));
  // 3 dB lower means about half the mean square.
  EXPECT_LE(break_db, final_db - kBreakBelowFinalChorusDb);
}

// testing::Range leaves out its end value, hence the + 1 to include the last song.
INSTANTIATE_TEST_SUITE_P(Songs, SongMix, testing::Range(1, kSongCount + 1), song_name);

TEST(SongSpectra, EveryPairOfBackingTracksDiffersInShape) {
  std::vector<std::vector<double>> shapes;
  for (int song = 1; song <= kSongCount; ++song) {
    const test::DecodedTrack& backing = audio_of(song).backing;
    ASSERT_FALSE(backing.samples.empty());
    // Taking out the mean leaves only the shape in dB, so one track being louder than another
    // doesn't count as a difference.
    shapes.push_back(test::without_mean(test::band_spectrum_db(
        backing.samples, backing.rate_hz, kBands, kLowestBandHz, kHighestBandHz)));
  }
  double closest = 1e9;
  int closest_a = 0, closest_b = 0;
  // Starting b after a visits each pair once and skips a track against itself: ten songs give 45
  // pairs. Indices start at 0 and song numbers at 1.
  for (int a = 0; a < kSongCount; ++a) {
    for (int b = a + 1; b < kSongCount; ++b) {
      const double distance = test::rms_difference(shapes[static_cast<std::size_t>(a)],
                                                   shapes[static_cast<std::size_t>(b)]);
      // A failed EXPECT lets the loop go on, so one run reports every pair that is too close and
      // still prints the closest.
      EXPECT_GE(distance, kLeastSpectralDistanceDb) << "songs " << a + 1 << " and " << b + 1;
      if (distance < closest) {
        closest = distance;
        closest_a = a + 1;
        closest_b = b + 1;
      }
    }
  }
  std::printf("closest pair: songs %d and %d, %.2f dB apart\n", closest_a, closest_b, closest);
}

}  // namespace
}  // namespace trastes
