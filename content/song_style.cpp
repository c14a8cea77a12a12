/*
 * Holds the fixed table of song styles and the arithmetic that turns chart positions and scale
 * degrees into pitches. A caller picks a style by song number, asks which chord root sounds at a
 * tick, places the tonic in a register, and converts degree to MIDI note to frequency. The helpers
 * keep no state and work from the style passed to them; the one shared object is the table, built
 * on first use and read-only afterwards. Positions before the grid's start and degrees below the
 * tonic are valid input, so the divisions round downwards.
 */
#include "content/song_style.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace trastes {
namespace {

// Entry 0 must stay 0 and the values must rise within 0 to 11, because degree_midi adds 12 for
// each seven degrees. Against kMinor, kDorian lifts the sixth degree from 8 to 9 and
// kHarmonicMinor the seventh from 10 to 11.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};

constexpr int C = 0, D = 2, E = 4, F = 5, Fs = 6, G = 7, A = 9, Bb = 10;

// Ten songs a player tells apart: the style follows the tempo the chart was written at
// (81, 162, 82, 112, 90, 90, 100, 180, 150 and 129 beats per minute).
const std::array<SongStyle, 10>& styles() {
  // Rows are in song order, since style_of indexes by position. Values are matched to SongStyle's
  // fields by order alone, so swapping two neighbouring doubles still compiles. Each pattern
  // string spans one bar in 8 or 16 steps, and all the strings of a style have the same length.
  static const std::array<SongStyle, 10> table{{
      {"ballad",
       G,
       kMajor,
       {0, 4, 5, 3},
       1,
       {"x....x..", "..g...g.", "x.x.x.x.", "........", "r---r-f-", "a.a.a.a."},
       {"x..x.x..", "..x...x.", "xxxxxxxx", "..x...x.", "r--r-f--", "x---x-x-"},
       {100, 50, 0.30, 1.6, 200, 2500, 0.18, false, 7000, 0.03},
       Percussion::kShaker,
       BassVoice::kFinger,
       HarmonyVoice::kElectricPiano,
       {1.2, 5500, 5000, 2.4, 0.5, false},
       0.35,
       0.8,
       {-8, 5, 0}},
      {"punk",
       D,
       kMajor,
       {0, 3, 4, 3},
       2,
       {"x...x.x.", "..x...x.", "x.x.x.x.", "........", "rrrrrrrr", "x-x-x-x-"},
       {"x.x.x.x.", "..x...x.", "xxxxxxxx", "x.x.x.x.", "rrrrrrro", "x-x-x-x-"},
       {110, 60, 0.16, 2.5, 220, 3500, 0.14, false, 9000, 0.04},
       Percussion::kRide,
       BassVoice::kPick,
       HarmonyVoice::kOrgan,
       {6.0, 4500, 7000, 1.6, 0.2, true},
       0.15,
       0.3,
       {-12, 10, 1}},
      {"cinematic",
       D,
       kMinor,
       {0, 5, 2, 6},
       2,
       {"x.....x.", "....x...", "..x...x.", "......xx", "r-------", "x-------"},
       {"x..x..x.", "....x...", "x.x.x.x.", "x...x.xx", "r---r-f-", "x-------"},
       {100, 42, 0.35, 1.8, 200, 1800, 0.35, false, 6000, 0.05},
       Percussion::kTom,
       BassVoice::kSynth,
       HarmonyVoice::kStrings,
       {1.8, 6000, 6000, 3.0, 0.3, false},
       0.5,
       0.95,
       {-6, 2, 4}},
      {"funk",
       E,
       kDorian,
       {0, 3},
       1,
       {"x..x......x..x..", "....x..g.g..x..g", "xxxxxxxxxxxxxxxx", "....x.......x...",
        "r..r..o.r.f...a.", "..x..x.x..x..x.x"},
       {"x..x..x...x..x..", "....x..g.g..x.gg", "xxxxxxoxxxxxxxox", "x.x.x.x.x.x.x.x.",
        "r.or..o.r.fr--o.", "x.xx.x.xx.x.x.xx"},
       {100, 55, 0.18, 2.0, 240, 4000, 0.12, false, 10000, 0.02},
       Percussion::kTambourine,
       BassVoice::kFm,
       HarmonyVoice::kClav,
       {1.5, 7000, 8000, 1.2, 0.25, false},
       0.12,
       0.25,
       {-9, 5, 7}},
      {"boom bap",
       C,
       kMinor,
       {0, 5, 3, 6},
       1,
       {"x......x..x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "..........x.....",
        "r-----.r--r-----", "x---.....x-....."},
       {"x......x.xx...x.", "....x.......x..g", "x.xxx.x.x.xxx.x.", "...x......x...x.",
        "r-----.r-.r--.a-", "x--.x--.x--.x-.."},
       {100, 46, 0.25, 3.0, 200, 2200, 0.20, true, 7500, 0.03},
       Percussion::kRim,
       BassVoice::kSub,
       HarmonyVoice::kPiano,
       {1.3, 4200, 8000, 1.8, 0.6, false},
       0.2,
       0.5,
       {-5, 3, -8}},
      {"reggae",
       Bb,
       kMajor,
       {0, 3, 4, 3},
       1,
       {"x...x...x...x...", "........x.......", "x.x.x.x.x.x.x.x.", "x.xxx.xxx.xxx.xx",
        "r-----r-.f--o-..", "....x-......x-.."},
       {"x...x...x...x...", "........x.......", "xxx.xxx.xxx.xxx.", "x.xxx.xxx.xxx.xx",
        "r---.-r-.f-ro-..", "..x-..x-..x-..x-"},
       {100, 60, 0.12, 1.6, 480, 5000, 0.06, false, 8500, 0.025},
       Percussion::kShaker,
       BassVoice::kSub,
       HarmonyVoice::kMallet,
       {1.0, 6000, 8500, 1.5, 0.3, false},
       0.4,
       0.7,
       {-7, 6, -2}},
      {"latin rock",
       A,
       kHarmonicMinor,
       {0, 5, 3, 4},
       1,
       {"x..x.x..", "....x...", "x.x.x.x.", "x.xx.x.x", "r..f..r.", "x.x..x.x"},
       {"x..x.x..", "..x..gx.", "xxxxxxxx", "x.xxx.xx", "r..f.or.", "x-.x-.x."},
       {110, 55, 0.22, 1.8, 330, 3800, 0.15, false, 8000, 0.035},
       Percussion::kConga,
       BassVoice::kFinger,
       HarmonyVoice::kBrass,
       {4.0, 4000, 5000, 2.5, 0.4, true},
       0.3,
       0.6,
       {-9, 10, 1}},
      {"metal",
       E,
       kMinor,
       {0, 5, 6, 0},
       2,
       {"x.x.x.xx", "..x...x.", "x.x.x.x.", "........", "rrrrrrrr", "x-------"},
       {"xxxxxxxx", "..x...x.", "........", "x.x.x.x.", "rrrrrrrr", "x---x---"},
       {100, 55, 0.10, 3.0, 250, 4500, 0.16, false, 9500, 0.03},
       Percussion::kRide,
       BassVoice::kPick,
       HarmonyVoice::kDriven,
       {14.0, 3800, 8000, 2.0, 0.15, true},
       0.12,
       0.35,
       {-9, 2, 9}},
      {"new wave",
       F,
       kMajor,
       {5, 3, 0, 4},
       2,
       {"x...x...", "..x...x.", "xxxxxxxx", "........", "rrrrrrrr", "x-.x-.x-"},
       {"x...x.x.", "..x...x.", "xoxoxoxo", ".......x", "rorororo", "x---x---"},
       {100, 50, 0.20, 1.8, 200, 2600, 0.28, true, 9000, 0.03},
       Percussion::kTom,
       BassVoice::kSynth,
       HarmonyVoice::kPulse,
       {2.0, 5000, 7000, 1.4, 0.2, false},
       0.35,
       0.5,
       {-10, 7, 5}},
      {"dance",
       Fs,
       kMinor,
       {0, 3, 5, 4},
       1,
       {"x.x.x.x.", "..x...x.", ".o.o.o.o", "xxxxxxxx", ".r.r.r.r", "x..x..x."},
       {"x.x.x.x.", "..x...x.", ".o.o.o.o", "xxxxxxxx", ".rororor", "x-.x-.x-"},
       {110, 48, 0.28, 2.2, 210, 1500, 0.15, true, 10000, 0.02},
       Percussion::kShaker,
       BassVoice::kAcid,
       HarmonyVoice::kSupersaw,
       {8.0, 5000, 8000, 1.6, 0.1, true},
       0.3,
       0.6,
       {-7, 3, 9}},
  }};
  return table;
}

}  // namespace

// The reference points into the static table, so it stays valid until the program ends.
const SongStyle& style_of(int song) {
  if (song < 1 || song > 10) throw std::out_of_range("no style for song " + std::to_string(song));
  return styles()[static_cast<std::size_t>(song - 1)];
}

// C++ division truncates towards zero, which is one too high when the signs differ and something
// remains: -1 / 4 gives 0 and is corrected to -1, while -8 / 4 is exact and stays -2. b must not
// be zero.
long long floor_div(long long a, long long b) {
  const long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Goes from tick to step, to bar, to chord span, to an entry of the looped progression. The
// progression must not be empty, and the step, bar and chord lengths must not be zero.
int chord_degree_at_tick(const SongStyle& style, const Arrangement& arrangement, int tick) {
  const double steps =
      static_cast<double>(tick - arrangement.grid_offset_ticks) / arrangement.ticks_per_step;
  // Rounding lets a tick just ahead of a bar line take the new bar's chord. With 240 ticks a step,
  // 8 steps a bar and no offset, tick 3830 is step 15.96, rounded to 16: bar 2, degree 5 in the
  // ballad. Truncation would give bar 1 and degree 4.
  const long long position = std::llround(steps);
  const long long bar = floor_div(
      position, static_cast<long long>(arrangement.steps_per_beat) * arrangement.beats_per_bar);
  const long long span = floor_div(bar, style.bars_per_chord);
  const auto count = static_cast<long long>(style.progression.size());
  // The remainder is negative for spans before the grid's start, so the count is added before the
  // second remainder: span -1 of 4 chords gives index 3, the last chord.
  return style.progression[static_cast<std::size_t>(((span % count) + count) % count)];
}

// Splits the degree into whole octaves and a step within the scale. In G major from tonic 55,
// degree 9 is one octave and step 2, so 55 + 12 + 4 = 71; degree -1 is octave -1 and step 6, so 55
// - 12 + 11 = 54.
int degree_midi(const SongStyle& style, int tonic_midi, int degree) {
  const long long octave = floor_div(degree, 7);
  // Because the octave is rounded down, this is 0 to 6 even for negative degrees, which keeps the
  // scale lookup in range.
  const auto step = static_cast<std::size_t>(degree - 7 * octave);
  return tonic_midi + 12 * static_cast<int>(octave) + style.scale[step];
}

// Adds the distance up to the next note of the tonic's pitch class, 0 to 11 semitones, so a lowest
// note that is already the tonic is returned unchanged. For G (7) and lowest 40, -33 % 12 is -9,
// wrapped to 3, giving 43.
int tonic_from(const SongStyle& style, int lowest) {
  return lowest + ((style.tonic_pitch_class - lowest) % 12 + 12) % 12;
}

// Equal temperament: 12 semitones double the frequency, so 81 gives 880 Hz. Fractional notes are
// accepted, which allows detuning and glides.
double midi_frequency_hz(double midi_note) { return 440.0 * std::exp2((midi_note - 69.0) / 12.0); }

}  // namespace trastes
