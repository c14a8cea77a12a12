// The generated tracks against the charts: the guitar plucks exactly when each note reaches
// the hit line and nowhere else, the backing track's kicks keep to the beat grid, and both
// last as long as the song's tracks, in the format the game's audio device plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "songs/chart.h"
#include "songs/song_table.h"
#include "tests/content/decoded_track.h"
#include "tests/content/onsets.h"

namespace trastes {
namespace {

constexpr int kRateHz = 48000;
constexpr double kOnsetToleranceS = 0.005;
constexpr double kVorbisBlockFrames = 2048;
constexpr float kFullScale = 0.98f;  // decoded peaks must stay below this
constexpr int kMaxListed = 8;        // failures listed per check

// Plucks stand out in the rise of the first difference: a pick is a burst of highs, while a
// ringing string has lost them within a few periods.
constexpr test::OnsetDetector kPluckDetector{0.003, 0.010, 0.001, 4.0, 1e-4, 0.012};
// Kicks stand out below 150 Hz, where the bass and pads are legato and duck under the kick.
constexpr test::OnsetDetector kKickDetector{0.005, 0.030, 0.002, 8.0, 1e-3, 0.012};
constexpr double kKickBandHz = 150.0;

std::string sound_path(int sound) {
  return std::string(TRASTES_ASSETS_DIR) + "/sounds/" + std::to_string(sound) + ".ogg";
}

double hit_line_s(const SongInfo& info, int tick) {
  return (tick + 720.0 / info.velocidad) / info.desired_fps;
}

// Distance from `t` to the nearest of the sorted `times`.
double distance_to_nearest(const std::vector<double>& times, double t) {
  const auto it = std::lower_bound(times.begin(), times.end(), t);
  double best = 1e9;
  if (it != times.end()) best = *it - t;
  if (it != times.begin()) best = std::min(best, t - *std::prev(it));
  return best;
}

// Times in `expected` with no time of `found` within the tolerance, listed for a message.
std::string unmatched(const std::vector<double>& expected, const std::vector<double>& found,
                      int* count) {
  std::ostringstream list;
  *count = 0;
  for (const double t : expected) {
    if (distance_to_nearest(found, t) <= kOnsetToleranceS) continue;
    if (++*count <= kMaxListed) list << ' ' << t << " s";
  }
  return list.str();
}

void expect_track_format(const test::DecodedTrack& track, const Arrangement& arrangement) {
  EXPECT_EQ(track.rate_hz, kRateHz);
  EXPECT_EQ(track.channels, 1);
  const double expected =
      std::round(static_cast<double>(arrangement.track_length_us) * 1e-6 * kRateHz);
  EXPECT_NEAR(static_cast<double>(track.samples.size()), expected, kVorbisBlockFrames);
  float peak = 0.0f;
  for (const float s : track.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_LT(peak, kFullScale);
  EXPECT_GT(peak, 0.3f) << "the track is nearly silent";
}

std::string song_name(const testing::TestParamInfo<int>& info) {
  return "Song" + std::to_string(info.param);
}

class GuitarTrack : public testing::TestWithParam<int> {};

TEST_P(GuitarTrack, PlucksWhenEachNoteReachesTheHitLineAndNowhereElse) {
  const int song = GetParam();
  const SongInfo info = song_info(song).value();
  const Arrangement& arrangement = arrangement_of(song);
  const test::DecodedTrack track = test::decode_track(sound_path(info.guitar_sound));
  ASSERT_FALSE(track.samples.empty());
  expect_track_format(track, arrangement);

  // Notes of one tick sound together, whatever their lanes, and stacked entries once.
  std::set<double> distinct;
  for (const ChartEntry& entry : chart_of(song)) distinct.insert(hit_line_s(info, entry.tick));
  const std::vector<double> notes(distinct.begin(), distinct.end());
  const std::vector<double> onsets =
      test::detect_onsets(test::first_difference(track.samples), track.rate_hz, kPluckDetector);

  int missing = 0, spurious = 0;
  const std::string missing_list = unmatched(notes, onsets, &missing);
  const std::string spurious_list = unmatched(onsets, notes, &spurious);
  EXPECT_EQ(missing, 0) << "notes with no pluck within 5 ms:" << missing_list;
  EXPECT_EQ(spurious, 0) << "plucks with no note within 5 ms:" << spurious_list;
}

INSTANTIATE_TEST_SUITE_P(Songs, GuitarTrack, testing::Range(1, kSongCount + 1), song_name);

class BackingTrack : public testing::TestWithParam<int> {};

TEST_P(BackingTrack, KicksKeepToTheGridAndTheMusicEndsSoonAfterTheLastNote) {
  const int song = GetParam();
  const SongInfo info = song_info(song).value();
  const Arrangement& a = arrangement_of(song);
  const test::DecodedTrack track = test::decode_track(sound_path(info.backing_sound));
  ASSERT_FALSE(track.samples.empty());
  expect_track_format(track, a);

  int first_tick = chart_of(song).front().tick, last_tick = first_tick;
  for (const ChartEntry& entry : chart_of(song)) {
    first_tick = std::min(first_tick, entry.tick);
    last_tick = std::max(last_tick, entry.tick);
  }
  const double first_note_s = hit_line_s(info, first_tick);
  const double last_note_s = hit_line_s(info, last_tick);

  // The music rings out after the closing chord, then the file holds silence to its end.
  std::size_t last_sound = track.samples.size();
  while (last_sound > 0 && std::fabs(track.samples[last_sound - 1]) < 1e-3f) --last_sound;
  const double last_sound_s = static_cast<double>(last_sound) / track.rate_hz;
  EXPECT_GT(last_sound_s, last_note_s + 0.5);
  EXPECT_LT(last_sound_s, last_note_s + 3.5);
  EXPECT_LT(last_sound_s, static_cast<double>(a.track_length_us) * 1e-6 - 0.1);

  // Grid steps as heard, and the downbeats from the bar of the first note to the closing hit.
  const int bar_ticks = a.ticks_per_step * a.steps_per_beat * a.beats_per_bar;
  const double bar_s = bar_ticks / info.desired_fps;
  std::vector<double> steps{last_note_s};  // the closing hit falls with the closing chord
  std::vector<double> downbeats;
  for (long long k = -1000; k < 100000; ++k) {
    const double t = hit_line_s(info, static_cast<int>(a.grid_offset_ticks + k * a.ticks_per_step));
    if (t > last_note_s) break;
    if (t < 0.0) continue;
    steps.push_back(t);
    const bool downbeat = k % (a.steps_per_beat * a.beats_per_bar) == 0;
    if (downbeat && t > first_note_s - bar_s && t < last_note_s - 0.1) downbeats.push_back(t);
  }
  std::sort(steps.begin(), steps.end());
  ASSERT_GT(downbeats.size(), 8u);

  const std::vector<double> kicks = test::detect_onsets(
      test::low_pass(track.samples, track.rate_hz, kKickBandHz), track.rate_hz, kKickDetector);
  int off_grid = 0, missing = 0;
  const std::string off_grid_list = unmatched(kicks, steps, &off_grid);
  const std::string missing_list = unmatched(downbeats, kicks, &missing);
  EXPECT_EQ(off_grid, 0) << "kicks more than 5 ms off the grid:" << off_grid_list;
  EXPECT_EQ(missing, 0) << "downbeats with no kick within 5 ms:" << missing_list;
}

INSTANTIATE_TEST_SUITE_P(Songs, BackingTrack, testing::Range(1, kSongCount + 1), song_name);

}  // namespace
}  // namespace trastes
