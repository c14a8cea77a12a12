// The guitar line against the charts: one pick per chart tick, a melody whose contour the
// lanes give, in the song's scale and on the chord at strong beats, and chords where the chart
// stacks lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/guitar_melody.h"
#include "content/song_style.h"
#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1, then
// 11.
int pitch_class(int midi) { return ((midi % 12) + 12) % 12; }

// Pitch classes of the song's scale, and of the chord on `root` (a scale degree).
std::set<int> scale_classes(const SongStyle& style) {
  std::set<int> classes;
  for (const int step : style.scale) classes.insert((style.tonic_pitch_class + step) % 12);
  return classes;
}

std::set<int> chord_classes(const SongStyle& style, int root) {
  std::set<int> classes;
  // Every other scale degree from the root stacks thirds, which makes the triad; reducing to pitch
  // classes lets a note match in any octave.
  for (const int degree : {root, root + 2, root + 4})
    classes.insert(pitch_class(degree_midi(style, tonic_from(style, 60), degree)));
  return classes;
}

std::string song_name(const testing::TestParamInfo<int>& info) {
  return "Song" + std::to_string(info.param);
}

class GuitarLine : public testing::TestWithParam<int> {};

TEST_P(GuitarLine, LanesShapeAMelodyOverTheChords) {
  const int song = GetParam();
  const SongStyle& style = style_of(song);
  const Arrangement& a = arrangement_of(song);
  // Lanes struck together share one tick and so one entry, which is what the picks are counted
  // against.
  std::map<int, std::set<int>> lanes_at;
  for (const ChartEntry& entry : chart_of(song)) lanes_at[entry.tick].insert(entry.lane);
  const std::vector<GuitarPick> picks = guitar_picks(song);
  ASSERT_EQ(picks.size(), lanes_at.size()) << "one pick per chart tick";

  const std::set<int> scale = scale_classes(style);
  const int beat_ticks = a.ticks_per_step * a.steps_per_beat;
  std::set<int> pitches;
  int passing = 0, previous = -1;
  for (std::size_t p = 0; p < picks.size(); ++p) {
    const GuitarPick& pick = picks[p];
    // Also keeps the lookup below from inserting an empty set. With equal counts and strictly
    // rising ticks, it pairs each chart tick with exactly one pick.
    ASSERT_TRUE(lanes_at.count(pick.tick)) << pick.tick;
    const std::set<int>& lanes = lanes_at[pick.tick];
    if (p > 0) {
      EXPECT_LT(picks[p - 1].tick, pick.tick) << "picks in time order";
    }
    if (lanes.size() >= 2) {
      ASSERT_EQ(pick.notes.size(), 3u) << "tick " << pick.tick;
      const int low = pick.notes[0];
      // Intervals in semitones above the lowest note: 40, 47, 52 give 0, 7, 12, a power chord of
      // root, fifth and octave. A triad has a minor or major third and a diminished or perfect
      // fifth.
      const std::vector<int> shape{0, pick.notes[1] - low, pick.notes[2] - low};
      const bool power = shape == std::vector<int>{0, 7, 12};
      const bool triad = (shape[1] == 3 || shape[1] == 4) && (shape[2] == 6 || shape[2] == 7);
      EXPECT_TRUE(style.guitar.power_chords ? power : triad) << "tick " << pick.tick;
      // Chords leave `previous` alone, so the next single note is compared with the last single
      // note before them.
      continue;
    }
    ASSERT_EQ(pick.notes.size(), 1u) << "tick " << pick.tick;
    const int note = pick.notes[0];
    pitches.insert(note);
    EXPECT_TRUE(scale.count(pitch_class(note))) << "note " << note << " off the scale";
    const int root = chord_degree_at_tick(style, a, pick.tick);
    const bool in_chord = chord_classes(style, root).count(pitch_class(note)) > 0;
    // Beats are counted from the grid offset: with 24 ticks to a beat and an offset of 10, ticks
    // 10, 34 and 58 are on the beat.
    if ((pick.tick - a.grid_offset_ticks) % beat_ticks == 0) {
      EXPECT_TRUE(in_chord) << "tick " << pick.tick << ": a beat lands on a chord tone";
    }
    passing += in_chord ? 0 : 1;
    if (previous >= 0) {
      const int lane = *lanes.begin();
      // A repeated pitch satisfies either direction, and lane 2 leaves the step free.
      if (lane == 1) {
        EXPECT_LE(note, previous) << "lane 1 steps down at tick " << pick.tick;
      } else if (lane == 3) {
        EXPECT_GE(note, previous) << "lane 3 steps up at tick " << pick.tick;
      }
    }
    previous = note;
  }
  // Since beats must land on chord tones, the passing notes counted here have to fall between
  // beats.
  EXPECT_GT(passing, 0) << "no passing notes: the line only spells chords";
  EXPECT_GE(pitches.size(), 8u) << "the melody keeps to a few pitches";
  EXPECT_GE(*pitches.rbegin() - *pitches.begin(), 12) << "the melody spans less than an octave";
}

// Range leaves out its end, so the + 1 brings in the last song.
INSTANTIATE_TEST_SUITE_P(Songs, GuitarLine, testing::Range(1, kSongCount + 1), song_name);

}  // namespace
}  // namespace trastes
