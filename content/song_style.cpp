#include "content/song_style.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace trastes {
namespace {

constexpr int C = 0, D = 2, E = 4, F = 5, Fs = 6, G = 7, A = 9, Bb = 10, B = 11, Cs = 1;
constexpr bool kMaj = false, kMin = true;

// Ten songs, ten keys and progressions; fast songs hold each chord for two bars.
const std::array<SongStyle, 10>& styles() {
  static const std::array<SongStyle, 10> table{{
      {{{G, kMaj}, {D, kMaj}, {E, kMin}, {C, kMaj}}, 1, Groove::kRock},
      {{{A, kMin}, {F, kMaj}, {C, kMaj}, {G, kMaj}}, 2, Groove::kHalfTime},
      {{{D, kMaj}, {B, kMin}, {G, kMaj}, {A, kMaj}}, 1, Groove::kRock},
      {{{E, kMin}, {C, kMaj}, {G, kMaj}, {D, kMaj}}, 1, Groove::kFourOnFloor},
      {{{C, kMaj}, {A, kMin}, {F, kMaj}, {G, kMaj}}, 1, Groove::kRock},
      {{{A, kMin}, {D, kMin}, {G, kMaj}, {C, kMaj}}, 1, Groove::kRock},
      {{{E, kMaj}, {Cs, kMin}, {A, kMaj}, {B, kMaj}}, 1, Groove::kRock},
      {{{D, kMin}, {C, kMaj}, {Bb, kMaj}, {C, kMaj}}, 2, Groove::kRock},
      {{{F, kMaj}, {A, kMin}, {Bb, kMaj}, {C, kMaj}}, 2, Groove::kHalfTime},
      {{{Fs, kMin}, {D, kMaj}, {A, kMaj}, {E, kMaj}}, 1, Groove::kFourOnFloor},
  }};
  return table;
}

}  // namespace

const SongStyle& style_of(int song) {
  if (song < 1 || song > 10) throw std::out_of_range("no style for song " + std::to_string(song));
  return styles()[static_cast<std::size_t>(song - 1)];
}

long long floor_div(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

Chord chord_at_tick(const SongStyle& style, const Arrangement& arrangement, int tick) {
  const double steps =
      static_cast<double>(tick - arrangement.grid_offset_ticks) / arrangement.ticks_per_step;
  const long long position = std::llround(steps);
  const long long bar = floor_div(
      position, static_cast<long long>(arrangement.steps_per_beat) * arrangement.beats_per_bar);
  const long long span = floor_div(bar, style.bars_per_chord);
  const auto count = static_cast<long long>(style.progression.size());
  return style.progression[static_cast<std::size_t>(((span % count) + count) % count)];
}

double midi_frequency_hz(double midi_note) { return 440.0 * std::exp2((midi_note - 69.0) / 12.0); }

std::array<int, 3> chord_notes(const Chord& chord) {
  const int root = 52 + (chord.root_pitch_class - E + 12) % 12;  // E3 (52) to D#4
  return {root, root + (chord.minor ? 3 : 4), root + 7};
}

int lane_note(const Chord& chord, int lane) {
  return chord_notes(chord)[static_cast<std::size_t>(std::clamp(lane, 1, 3) - 1)];
}

int bass_note(const Chord& chord) { return 33 + (chord.root_pitch_class - A + 12) % 12; }

}  // namespace trastes
