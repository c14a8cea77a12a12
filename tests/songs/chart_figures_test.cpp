// The built-in charts against the figures the game is balanced on: counts, first and last
// notes, spacing, song 7's stacked notes, and the beat grid the tracks are made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

// One row of expected figures for a song's chart. The counts and ticks are matched exactly against
// the chart, while the times in seconds are derived from tick, velocidad and desired_fps and then
// rounded. `all` counts chart entries and `distinct` counts different (lane, tick) pairs, so the
// two differ only where notes are stacked.
struct Figures {
  int song;
  std::array<int, 3> per_lane;
  int all;
  int distinct;
  int first_tick;
  int last_tick;
  double first_on_hit_line_s;  // two decimals
  double last_on_hit_line_s;   // two decimals
  int closest_gap_ticks;
  int closest_gap_px;
  double closest_gap_s;  // three decimals
};

// Song 1 shows how a row fits together: its first note at tick 51 needs 720 / 16 = 45 more ticks
// to reach the hit line, and (51 + 45) / 27 gives 3.56 s. Its closest gap of 10 ticks is 10 * 16 =
// 160 px and 10 / 27 = 0.370 s.
constexpr std::array<Figures, 10> kFigures{{
    {1, {51, 43, 28}, 122, 122, 51, 3160, 3.56, 118.70, 10, 160, 0.370},
    {2, {79, 73, 33}, 185, 185, 68, 2288, 3.85, 86.07, 5, 100, 0.185},
    {3, {50, 72, 52}, 174, 174, 484, 3719, 17.33, 125.17, 11, 220, 0.367},
    {4, {101, 106, 69}, 276, 276, 325, 2607, 11.83, 87.90, 4, 96, 0.133},
    {5, {92, 118, 79}, 289, 289, 81, 3886, 3.70, 130.53, 5, 120, 0.167},
    {6, {187, 231, 148}, 566, 566, 76, 3155, 3.73, 106.37, 5, 100, 0.167},
    {7, {115, 172, 97}, 384, 215, 154, 4267, 6.33, 143.43, 1, 20, 0.033},
    {8, {113, 131, 103}, 347, 347, 75, 3791, 3.50, 127.37, 5, 120, 0.167},
    {9, {86, 126, 94}, 306, 306, 198, 3794, 7.60, 127.47, 6, 144, 0.200},
    {10, {58, 94, 56}, 208, 208, 120, 2874, 5.20, 97.00, 7, 140, 0.233},
}};

// GoogleTest finds this by argument-dependent lookup, so a failing parameter is shown as its song
// number rather than as the raw bytes of the struct.
void PrintTo(const Figures& f, std::ostream* os) { *os << "song " << f.song; }

// The one song whose chart repeats (lane, tick) pairs. The general spacing test skips it, and its
// grid step is not its closest gap.
constexpr int kStackedSong = 7;

// Rounds the computed value the way the table's figures were rounded: 3.5556 with two decimals
// becomes 356 / 100, the same double as the literal 3.56.
double rounded(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(x * scale) / scale;
}

// Throws instead of asserting because ASSERT macros cannot be used in a function that returns a
// value; GoogleTest reports the exception as a failure of the running test.
SongInfo info_of(int song) {
  auto info = song_info(song);
  if (!info) throw std::logic_error("no song " + std::to_string(song));
  return *info;
}

/// Seconds from song start at which a note of `tick` reaches the hit line.
double on_hit_line_s(const SongInfo& info, double tick) {
  return (tick + 720.0 / info.velocidad) / info.desired_fps;
}

/// How many entries each (lane, tick) has.
std::map<std::pair<int, int>, int> multiplicities(std::span<const ChartEntry> chart) {
  std::map<std::pair<int, int>, int> count;
  for (const ChartEntry& e : chart) ++count[{e.lane, e.tick}];
  return count;
}

/// The distinct ticks of one lane, ascending.
std::vector<int> lane_ticks(std::span<const ChartEntry> chart, int lane) {
  // The set both sorts the ticks and drops repeats, so stacked notes count as one tick here and no
  // gap built from this list can be zero.
  std::set<int> ticks;
  for (const ChartEntry& e : chart)
    if (e.lane == lane) ticks.insert(e.tick);
  return {ticks.begin(), ticks.end()};
}

/// Differences between neighbouring distinct ticks of one lane.
std::vector<int> lane_gaps(std::span<const ChartEntry> chart, int lane) {
  const std::vector<int> ticks = lane_ticks(chart, lane);
  std::vector<int> gaps;
  // Starting at 1 with `<` leaves the result empty for a lane of no ticks or one tick, without
  // subtracting from an unsigned size.
  for (std::size_t i = 1; i < ticks.size(); ++i) gaps.push_back(ticks[i] - ticks[i - 1]);
  return gaps;
}

// Gaps are taken inside each lane before they are joined, so notes close in time but in different
// lanes do not count as neighbours.
std::vector<int> all_lane_gaps(std::span<const ChartEntry> chart) {
  std::vector<int> gaps;
  for (int lane = 1; lane <= 3; ++lane) {
    const std::vector<int> g = lane_gaps(chart, lane);
    gaps.insert(gaps.end(), g.begin(), g.end());
  }
  return gaps;
}

// Runs each TEST_P below once per row of kFigures; the helpers look the chart and song info up
// again from the row's song number.
class ChartFiguresTest : public testing::TestWithParam<Figures> {
 protected:
  const Figures& want() const { return GetParam(); }
  std::span<const ChartEntry> chart() const { return chart_of(want().song); }
  SongInfo info() const { return info_of(want().song); }
};

TEST_P(ChartFiguresTest, CountsPerLaneAndDistinctPairs) {
  std::array<int, 3> per_lane{};
  for (const ChartEntry& e : chart()) {
    // This has to stop the test rather than merely record a failure, since the lane indexes a
    // three-element array on the next line.
    ASSERT_TRUE(e.lane >= 1 && e.lane <= 3) << "lane " << e.lane << " at tick " << e.tick;
    ++per_lane[static_cast<std::size_t>(e.lane - 1)];
  }
  EXPECT_EQ(per_lane, want().per_lane);
  EXPECT_EQ(static_cast<int>(chart().size()), want().all);
  EXPECT_EQ(static_cast<int>(multiplicities(chart()).size()), want().distinct);
}

TEST_P(ChartFiguresTest, FirstAndLastNote) {
  // The extremes are searched by tick because the chart is not in time order, so its front and
  // back entries need not be the first and last notes. The search needs a chart with at least one
  // entry.
  const auto [lo, hi] = std::ranges::minmax(chart(), {}, &ChartEntry::tick);
  EXPECT_EQ(lo.tick, want().first_tick);
  EXPECT_EQ(hi.tick, want().last_tick);
  // 51 and 4267 are the limits over the whole table, set by song 1's first note and song 7's last.
  EXPECT_GE(lo.tick, 51);
  EXPECT_LE(hi.tick, 4267);
  EXPECT_DOUBLE_EQ(rounded(on_hit_line_s(info(), lo.tick), 2), want().first_on_hit_line_s);
  EXPECT_DOUBLE_EQ(rounded(on_hit_line_s(info(), hi.tick), 2), want().last_on_hit_line_s);
}

TEST_P(ChartFiguresTest, ClosestSameLaneGap) {
  const std::vector<int> gaps = all_lane_gaps(chart());
  ASSERT_FALSE(gaps.empty());
  // For song 4 the smallest gap is 4 ticks, which at 24 px per tick is 96 px and at 30 ticks per
  // second is 0.133 s.
  const int closest = *std::ranges::min_element(gaps);
  EXPECT_EQ(closest, want().closest_gap_ticks);
  EXPECT_DOUBLE_EQ(closest * info().velocidad, want().closest_gap_px);
  EXPECT_DOUBLE_EQ(rounded(closest / info().desired_fps, 3), want().closest_gap_s);
}

TEST_P(ChartFiguresTest, EntriesComeInRunsOfOneLane) {
  // Collapses the chart to one lane number per unbroken run: entries in lanes 1, 1, 2, 2, 1 become
  // 1, 2, 1.
  std::vector<int> run_lanes;
  for (const ChartEntry& e : chart())
    if (run_lanes.empty() || run_lanes.back() != e.lane) run_lanes.push_back(e.lane);
  for (int lane = 1; lane <= 3; ++lane)
    EXPECT_GE(std::ranges::count(run_lanes, lane), 2) << "lane " << lane << " in one run only";
  // Multiplying avoids a rounded average: with song 1's 122 entries, 30 runs pass (120) and 31
  // fail (124).
  EXPECT_LE(run_lanes.size() * 4, chart().size()) << "runs average fewer than 4 entries";
  EXPECT_FALSE(std::ranges::is_sorted(chart(), {}, &ChartEntry::tick))
      << "chart order must not be time order";
}

TEST_P(ChartFiguresTest, NotesSitOnTheBeatGrid) {
  const Arrangement& a = arrangement_of(want().song);
  EXPECT_TRUE(a.steps_per_beat == 2 || a.steps_per_beat == 4) << a.steps_per_beat;
  EXPECT_EQ(a.beats_per_bar, 4);
  // The grid step is the closest gap (song 7: the closest one apart from its grace note).
  EXPECT_EQ(a.ticks_per_step, want().song == kStackedSong ? 9 : want().closest_gap_ticks);
  // Ticks per second over ticks per beat gives the tempo. Song 1 steps by 10 ticks, so 2 steps per
  // beat make 60 * 27 / 20 = 81 bpm, while 4 would make 40.5 and fall below the range.
  const double bpm = 60.0 * info().desired_fps / (a.ticks_per_step * a.steps_per_beat);
  EXPECT_GE(bpm, 60.0);
  EXPECT_LE(bpm, 200.0);
  EXPECT_GE(a.grid_offset_ticks, 0);
  EXPECT_EQ((want().first_tick - a.grid_offset_ticks) % a.ticks_per_step, 0)
      << "first note off the grid";
  const auto on_grid = std::ranges::count_if(chart(), [&](const ChartEntry& e) {
    return (e.tick - a.grid_offset_ticks) % a.ticks_per_step == 0;
  });
  // At least nine tenths of the entries must be on the grid, compared in integers: song 1's 122
  // entries need 110, because 1100 reaches 1098 and 1090 does not.
  EXPECT_GE(on_grid * 10, static_cast<long>(chart().size()) * 9)
      << on_grid << " of " << chart().size() << " on the grid";
}

TEST_P(ChartFiguresTest, TracksEndOnABeatSomeSecondsAfterTheLastNote) {
  const Arrangement& a = arrangement_of(want().song);
  const double end_s = static_cast<double>(a.track_length_us) / 1e6;
  const double after_last = end_s - on_hit_line_s(info(), want().last_tick);
  EXPECT_GE(after_last, 2.0);
  EXPECT_LE(after_last, 6.0);
  // The tick heard at the track's end, counted in beats from the grid's start.
  const double end_tick = end_s * info().desired_fps - 720.0 / info().velocidad;
  const double beats = (end_tick - a.grid_offset_ticks) / (a.ticks_per_step * a.steps_per_beat);
  EXPECT_NEAR(beats, std::round(beats), 1e-4) << "track ends between beats";
}

INSTANTIATE_TEST_SUITE_P(AllSongs, ChartFiguresTest, testing::ValuesIn(kFigures),
                         [](const testing::TestParamInfo<Figures>& p) {
                           // The suffix must be unique for each parameter, which holds because
                           // each row has its own song number.
                           return "Song" + std::to_string(p.param.song);
                         });

TEST(ChartSpacingTest, NotesOfOneLaneNeverOverlapExceptInSongSeven) {
  for (const Figures& want : kFigures) {
    if (want.song == kStackedSong) continue;  // stacks notes on purpose, checked below
    const auto chart = chart_of(want.song);
    const SongInfo info = info_of(want.song);
    // Repeats have to be looked for here, as the gap helpers merge equal ticks and would hide
    // them.
    EXPECT_EQ(multiplicities(chart).size(), chart.size())
        << "a (lane, tick) repeats in song " << want.song;
    for (int gap : all_lane_gaps(chart)) {
      EXPECT_GE(gap, want.closest_gap_ticks) << "song " << want.song;
      // Wider than the 90 px a note is drawn.
      EXPECT_GE(gap * info.velocidad, 96) << "song " << want.song;
    }
  }
}

// How one lane's distinct ticks split by the number of notes stacked on each. Lane 1 has 19 + 36 +
// 8 = 63 pairs, holding 19 + 2 * 36 + 3 * 8 = 115 entries, the lane's count in kFigures.
struct Stacks {
  int pairs, singles, doubles, triples;
};

TEST(SongSevenTest, StackedNotesPerLane) {
  const auto count = multiplicities(chart_of(kStackedSong));
  const std::array<Stacks, 3> want{{{63, 19, 36, 8}, {98, 32, 58, 8}, {54, 15, 35, 4}}};
  int repeats = 0;
  for (int lane = 1; lane <= 3; ++lane) {
    Stacks got{};
    for (const auto& [key, n] : count) {
      if (key.first != lane) continue;
      ++got.pairs;
      // With n held to 1, 2 or 3, the last branch of the conditional below can only mean a triple.
      ASSERT_TRUE(n >= 1 && n <= 3) << "tick " << key.second << " stacked " << n << " times";
      (n == 1 ? got.singles : n == 2 ? got.doubles : got.triples)++;
      // Each pair adds its notes beyond the first, so the total of 169 equals song 7's 384 entries
      // less its 215 distinct pairs.
      repeats += n - 1;
    }
    const Stacks& w = want[static_cast<std::size_t>(lane - 1)];
    EXPECT_EQ(got.pairs, w.pairs) << "lane " << lane;
    EXPECT_EQ(got.singles, w.singles) << "lane " << lane;
    EXPECT_EQ(got.doubles, w.doubles) << "lane " << lane;
    EXPECT_EQ(got.triples, w.triples) << "lane " << lane;
  }
  EXPECT_EQ(repeats, 169);
}

TEST(SongSevenTest, OneDoubledNoteWithASingleOneTickLater) {
  const auto chart = chart_of(kStackedSong);
  const auto count = multiplicities(chart);
  const std::vector<int> ticks = lane_ticks(chart, 1);
  int close_pairs = 0;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    // Only neighbours exactly one tick apart matter; the earlier must be doubled and the later
    // single, and lane 1 must have just one such place.
    if (ticks[i] - ticks[i - 1] != 1) continue;
    ++close_pairs;
    EXPECT_EQ(count.at({1, ticks[i - 1]}), 2) << "the lower note at " << ticks[i - 1];
    EXPECT_EQ(count.at({1, ticks[i]}), 1) << "the upper note at " << ticks[i];
  }
  EXPECT_EQ(close_pairs, 1);
  for (int lane = 2; lane <= 3; ++lane)
    EXPECT_EQ(std::ranges::count(lane_gaps(chart, lane), 1), 0) << "lane " << lane;

  std::vector<int> others = all_lane_gaps(chart);
  // With the one-tick gap removed, the next smallest is 9, the same value the beat grid test
  // requires as song 7's step.
  std::erase(others, 1);
  ASSERT_FALSE(others.empty());
  EXPECT_EQ(*std::ranges::min_element(others), 9);
}

// Song numbers on both sides of 1 to 10 are tried, because the two lookups answer differently: an
// empty chart from one, an exception from the other.
TEST(ChartLookupTest, NoChartOutsideTheCatalogue) {
  for (int song : {-1, 0, 11, 100}) {
    EXPECT_TRUE(chart_of(song).empty()) << song;
    EXPECT_THROW(arrangement_of(song), std::out_of_range) << song;
  }
}

// Speed is velocidad times desired_fps, and travel time is 720 px over velocidad. Song 2 gives 20
// * 27 = 540 px per second and 720 / 20 = 36 ticks.
TEST(SongTableTest, DerivedSpeeds) {
  struct Derived {
    int px_per_s;
    int ticks_to_hit_line;
  };
  const std::array<Derived, 10> want{{{432, 45},
                                      {540, 36},
                                      {600, 36},
                                      {720, 30},
                                      {720, 30},
                                      {600, 36},
                                      {600, 36},
                                      {720, 30},
                                      {720, 30},
                                      {600, 36}}};
  for (int song = 1; song <= kSongCount; ++song) {
    const SongInfo info = info_of(song);
    const Derived& w = want[static_cast<std::size_t>(song - 1)];
    EXPECT_DOUBLE_EQ(info.velocidad * info.desired_fps, w.px_per_s) << "song " << song;
    EXPECT_DOUBLE_EQ(720.0 / info.velocidad, w.ticks_to_hit_line) << "song " << song;
  }
}

}  // namespace
}  // namespace trastes
