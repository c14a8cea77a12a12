#pragma once

#include <array>
#include <vector>

#include "songs/chart.h"

namespace trastes {

/// A triad: its root as a pitch class (0 = C to 11 = B) and whether it is minor.
struct Chord {
  int root_pitch_class;  ///< 0 = C, 1 = C sharp, ... 11 = B
  bool minor;            ///< minor third above the root, else major
};

/// How the drums of a song are laid out in a bar.
enum class Groove {
  kRock,         ///< kick on 1 and 3, snare on 2 and 4
  kFourOnFloor,  ///< kick on every beat, open hats between
  kHalfTime,     ///< kick on 1, snare on 3: for fast songs
};

/// The musical choices of one song: its chord progression and its drum feel.
struct SongStyle {
  std::vector<Chord> progression;  ///< played in a loop from the first bar of the grid
  int bars_per_chord;              ///< bars each chord lasts
  Groove groove;                   ///< the drum pattern family
};

/// The style of song `song` (1 to 10); std::out_of_range otherwise.
const SongStyle& style_of(int song);

/// The chord sounding at chart tick `tick` (rounded to the nearest grid position).
Chord chord_at_tick(const SongStyle& style, const Arrangement& arrangement, int tick);

/// Frequency of a MIDI note number (69 = A 440 Hz).
double midi_frequency_hz(double midi_note);

/// MIDI notes of a chord in the octave from E3 up: root, third, fifth.
std::array<int, 3> chord_notes(const Chord& chord);

/// MIDI note of the guitar for a lane (1 root, 2 third, 3 fifth) over a chord.
int lane_note(const Chord& chord, int lane);

/// MIDI note of the bass for a chord: its root in the octave from A1 up.
int bass_note(const Chord& chord);

/// Whole-number division rounding towards minus infinity.
long long floor_div(long long a, long long b);

}  // namespace trastes
