#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "songs/chart.h"

namespace trastes {

/// The drum kit of a song: what each synthesised drum sounds like.
struct Kit {
  double kick_start_hz;   ///< pitch of the kick's attack, falling to kick_end_hz
  double kick_end_hz;     ///< the body's pitch
  double kick_decay_s;    ///< how long the body rings
  double kick_drive;      ///< saturation: harmonics a phone's speaker can play (1 is none)
  double snare_tone_hz;   ///< the drum head's pitch
  double snare_noise_hz;  ///< the centre of the wires' noise
  double snare_decay_s;   ///< the wires' ring
  bool snare_clap;        ///< a hand clap layered on the snare
  double hat_hz;          ///< the centre of the cymbals' noise
  double hat_decay_s;     ///< a closed hat's ring
};

/// The extra percussion a song's groove plays on its `perc` line.
enum class Percussion { kShaker, kTambourine, kCowbell, kConga, kRim, kTom, kRide };

/// How the bass is synthesised.
enum class BassVoice {
  kFinger,  ///< round plucked strings: additive with the highs decaying first
  kPick,    ///< a picked bass through an overdriven amp
  kSub,     ///< a sine with a pitch drop, saturated so it speaks above the sub range
  kFm,      ///< a bright slap-like FM bass
  kAcid,    ///< a sawtooth through a resonant filter swept by each note
  kSynth,   ///< sawtooth and sub sine through a low-pass
};

/// How the chords of the harmony are synthesised.
enum class HarmonyVoice {
  kElectricPiano,  ///< two-operator FM, a bell on the attack
  kOrgan,          ///< drawbar organ: fixed harmonics with a slow vibrato
  kStrings,        ///< an ensemble of detuned saws with a slow bow
  kClav,           ///< a bright short pluck through a resonant filter
  kPiano,          ///< decaying partials, slightly stretched, with a hammer
  kMallet,         ///< FM at 1:4, a wooden bar
  kBrass,          ///< saws with a filter that opens on each stab
  kDriven,         ///< saws through a hard overdrive, the wall of a heavy band
  kPulse,          ///< square waves, the bright synths of a drum machine band
  kSupersaw,       ///< seven detuned saws
};

/// The sound of the guitar track.
struct GuitarTone {
  double drive;               ///< gain into the amp's saturation (1 is clean)
  double cabinet_hz;          ///< the speaker's roll-off
  double pick_brightness_hz;  ///< the pick's noise burst is low-passed here
  double ring_s;              ///< time for a string to fall by 60 dB
  double body;                ///< how much of the body's resonances is heard (0 to 1)
  bool power_chords;          ///< stacked notes as root, fifth and octave, else as triads
};

/// The backing's final tone: shelves and a presence band, in dB, so that each song keeps its
/// colour on a phone's speaker.
struct MasterTone {
  double low_db;       ///< below about 150 Hz
  double presence_db;  ///< around 2.5 kHz, where a small speaker is loudest
  double air_db;       ///< above about 8 kHz
};

/// The rhythm of each instrument within one bar: one character per grid step.
/// Drums: 'x' hit, 'g' ghost (soft), 'o' open hat or accent, '.' nothing.
/// Bass: 'r' root, 'f' fifth, 'o' octave, 'a' approach (the step below the next root),
/// '-' holds, '.' rests. Harmony: 'x' chord, 'a' arpeggio note, '-' holds, '.' rests.
struct Patterns {
  std::string_view kick, snare, hat, perc, bass, harmony;
};

/// Everything that makes one song sound like itself.
struct SongStyle {
  std::string_view name;         ///< the style, for the generator's report
  int tonic_pitch_class;         ///< 0 = C ... 11 = B
  std::array<int, 7> scale;      ///< semitones of the seven degrees above the tonic
  std::vector<int> progression;  ///< chord roots as scale degrees (0 = tonic), looped
  int bars_per_chord;            ///< bars each chord lasts
  Patterns verse;                ///< intro, verse, build and breakdown lean on these
  Patterns chorus;               ///< the choruses
  Kit kit;
  Percussion percussion;
  BassVoice bass;
  HarmonyVoice harmony;
  GuitarTone guitar;
  double reverb_send;  ///< share of the harmony and snare sent to the room
  double room_size;    ///< 0 (small) to 1 (a hall)
  MasterTone tone;
};

/// The style of song `song` (1 to 10); std::out_of_range otherwise.
const SongStyle& style_of(int song);

/// The chord root (a scale degree) sounding at chart tick `tick`, rounded to the nearest grid
/// position.
int chord_degree_at_tick(const SongStyle& style, const Arrangement& arrangement, int tick);

/// MIDI note of scale degree `degree` (any whole number; 7 is the tonic an octave up) counted
/// from the tonic whose MIDI note is `tonic_midi`.
int degree_midi(const SongStyle& style, int tonic_midi, int degree);

/// The song's tonic in the octave starting at MIDI note `lowest`.
int tonic_from(const SongStyle& style, int lowest);

/// Frequency of a MIDI note number (69 = A 440 Hz).
double midi_frequency_hz(double midi_note);

/// Whole-number division rounding towards minus infinity.
long long floor_div(long long a, long long b);

}  // namespace trastes
