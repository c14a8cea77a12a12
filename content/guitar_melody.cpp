#include "content/guitar_melody.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "content/song_style.h"
#include "songs/chart.h"

namespace trastes {
namespace {

constexpr int kMelodyLowest = 57;  // the melody's tonic lies between A3 and G#4
constexpr int kChordLowest = 40;   // a chord's root between E2 and D#3
constexpr int kLowestDegree = -4;  // the melody's range in scale degrees from its tonic
constexpr int kHighestDegree = 10;
constexpr double kStackAccent = 0.25;  // per extra entry of one (lane, tick)
constexpr double kDownbeatAccent = 0.15;

// The degrees of the chord on `root` (root, third, fifth) in every octave of the range.
std::vector<int> chord_degrees(int root) {
  std::vector<int> degrees;
  for (int d = kLowestDegree - 7; d <= kHighestDegree + 7; ++d) {
    const int in_chord = ((d - root) % 7 + 7) % 7;
    if (in_chord == 0 || in_chord == 2 || in_chord == 4) degrees.push_back(d);
  }
  return degrees;
}

// The next melody degree from `from` for a note in `lane` over the chord on `root`. Steps
// stay in the melody's range; landing on a chord tone may reach two degrees past it.
int next_degree(int from, int lane, int root, bool strong, bool after_rest) {
  const std::vector<int> tones = chord_degrees(root);
  const auto is_chord_tone = [&](int d) {
    return std::find(tones.begin(), tones.end(), d) != tones.end();
  };
  const int low = std::min(kLowestDegree, from), high = std::max(kHighestDegree, from);
  if (lane == 2) {
    // Towards the nearest chord tone, or a neighbour when already on one.
    int nearest = tones.front();
    for (const int d : tones)
      if (std::abs(d - from) < std::abs(nearest - from)) nearest = d;
    if (strong) return nearest;
    const int to = nearest != from ? from + (nearest > from ? 1 : -1) : from + (from > 3 ? -1 : 1);
    return std::clamp(to, low, high);
  }
  const int direction = lane == 3 ? 1 : -1;
  int to = std::clamp(from + direction * (after_rest ? 2 : 1), low, high);
  // On a strong beat, the first chord tone at or beyond the step, in the lane's direction.
  while (strong && !is_chord_tone(to)) to += direction;
  return to;
}

std::vector<int> chord_notes(const SongStyle& style, int root) {
  const int root_midi = degree_midi(style, tonic_from(style, kChordLowest), root);
  if (style.guitar.power_chords) return {root_midi, root_midi + 7, root_midi + 12};
  const int tonic = tonic_from(style, kChordLowest + 12);
  return {degree_midi(style, tonic, root), degree_midi(style, tonic, root + 2),
          degree_midi(style, tonic, root + 4)};
}

}  // namespace

std::vector<GuitarPick> guitar_picks(int song) {
  const SongStyle& style = style_of(song);
  const Arrangement& arrangement = arrangement_of(song);
  std::map<int, std::map<int, int>> lanes_at;  // tick -> lane -> entries
  for (const ChartEntry& entry : chart_of(song)) ++lanes_at[entry.tick][entry.lane];

  const int tonic = tonic_from(style, kMelodyLowest);
  const int beat_ticks = arrangement.ticks_per_step * arrangement.steps_per_beat;
  const int bar_ticks = beat_ticks * arrangement.beats_per_bar;
  std::vector<GuitarPick> picks;
  int degree = 2;  // the melody starts on the third
  int previous_tick = -1000000;
  for (const auto& [tick, lanes] : lanes_at) {
    const int root = chord_degree_at_tick(style, arrangement, tick);
    const int from_grid = tick - arrangement.grid_offset_ticks;
    const bool strong = from_grid % beat_ticks == 0;
    int stacked = 0;
    for (const auto& [lane, count] : lanes) stacked += count - 1;
    GuitarPick pick{tick, {}, 1.0 + kStackAccent * stacked};
    if (((from_grid % bar_ticks) + bar_ticks) % bar_ticks == 0) pick.accent += kDownbeatAccent;
    if (lanes.size() >= 2) {
      pick.notes = chord_notes(style, root);
    } else {
      const bool after_rest = tick - previous_tick >= beat_ticks;
      degree = next_degree(degree, lanes.begin()->first, root, strong, after_rest);
      pick.notes = {degree_midi(style, tonic, degree)};
    }
    previous_tick = tick;
    picks.push_back(std::move(pick));
  }
  return picks;
}

}  // namespace trastes
