#include "content/backing_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/bass_voices.h"
#include "content/drum_voices.h"
#include "content/filters.h"
#include "content/percussion_voices.h"
#include "content/random.h"
#include "content/reverb.h"
#include "content/song_form.h"
#include "content/song_style.h"
#include "content/tone_voices.h"
#include "content/track_mastering.h"
#include "content/track_timing.h"
#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

// Mix levels before mastering.
constexpr double kKickGain = 1.0;
constexpr double kSnareGain = 0.55;
constexpr double kGhostGain = 0.18;
constexpr double kHatGain = 0.12;
constexpr double kOpenHatGain = 0.1;
constexpr double kPercussionGain = 0.2;
constexpr double kCrashGain = 0.25;
constexpr double kTomGain = 0.45;
constexpr double kBassGain = 0.22;
constexpr double kHarmonyGain = 0.26;
constexpr double kSwellGain = 0.3;
constexpr std::int64_t kBassOverlapSamples = kTrackRateHz / 50;
constexpr double kBassBreathS = 0.05;
constexpr double kChordReleaseS = 0.15;
constexpr int kHarmonyLowest = 53;  // chords voiced from F3 up
constexpr int kBassLowest = 33;     // the bass's roots from A1 up
constexpr double kLowCutHz = 35.0;
constexpr double kSendLowCutHz = 250.0;
constexpr double kFillTomsHz[] = {262.0, 196.0, 147.0};

// The bass and chords duck under each kick, so that the kick punches through.
constexpr double kDuckDepth = 0.8;
constexpr double kDuckRecoveryS = 0.09;
constexpr double kDuckAttackS = 0.002;
constexpr double kDuckLeadS = 0.005;

constexpr double kRingOutS = 2.8;    // from the closing hit to silence
constexpr double kFadeS = 0.8;       // the end of the ring-out, faded to nothing
constexpr double kQuietTailS = 0.3;  // silence kept at least before the end of the file

struct Kick {
  std::int64_t at;
  double gain;
};

// A song's music on its beat grid, and the buses it is played into.
struct Band {
  SongInfo info;
  const Arrangement& arrangement;
  const SongStyle& style;
  int bar_steps;
  long long first_note_bar;
  double closing_s;  // the last note's arrival: the closing hit
  Random random;
  std::vector<float> kick, drums, bass, harmony;
  std::vector<Kick> kicks;

  int tick_of(long long position) const {
    return arrangement.grid_offset_ticks + static_cast<int>(position) * arrangement.ticks_per_step;
  }
  double time_of(long long position) const { return hit_time_s(info, tick_of(position)); }
  long long bar_of(int tick) const {
    const long long position = std::llround(
        static_cast<double>(tick - arrangement.grid_offset_ticks) / arrangement.ticks_per_step);
    return floor_div(position, bar_steps);
  }
  int root_at(long long position) const {
    return chord_degree_at_tick(style, arrangement, tick_of(position));
  }
};

void check_lengths(const Patterns& patterns, int bar_steps, const std::string_view name) {
  for (const std::string_view line : {patterns.kick, patterns.snare, patterns.hat, patterns.perc,
                                      patterns.bass, patterns.harmony}) {
    if (static_cast<int>(line.size()) != bar_steps) {
      throw std::logic_error("the " + std::string(name) + " style has a rhythm of " +
                             std::to_string(line.size()) + " steps for bars of " +
                             std::to_string(bar_steps));
    }
  }
}

// Steps a note starting at `step` of `line` lasts: through the holds that follow it.
int held_steps(std::string_view line, int step) {
  int end = step + 1;
  while (end < static_cast<int>(line.size()) && line[static_cast<std::size_t>(end)] == '-') ++end;
  return end - step;
}

// Whether `step` of a bar lies in the bar's closing fill.
bool in_fill(const Band& band, const BarFeel& feel, int step) {
  const int beat = step / band.arrangement.steps_per_beat;
  return feel.fill_beats > 0 && beat >= band.arrangement.beats_per_bar - feel.fill_beats;
}

// The kick's letter at `step` of a bar of this feel, '.' where it does not play: a fill
// keeps only the kicks on its beats.
char kick_letter(const Band& band, const BarFeel& feel, int step) {
  if (feel.kick_on_one_only) return step == 0 ? 'x' : '.';
  if (in_fill(band, feel, step) && step % band.arrangement.steps_per_beat != 0) return '.';
  return feel.patterns->kick[static_cast<std::size_t>(step)];
}

// The drums of one step of a bar.
void play_drum_step(Band& band, const BarFeel& feel, int step, std::int64_t at) {
  if (feel.drums <= 0.0) return;
  const Patterns& p = *feel.patterns;
  const int spb = band.arrangement.steps_per_beat;
  const int sub = step % spb;
  const auto s = static_cast<std::size_t>(step);
  const bool fill = in_fill(band, feel, step);
  const Kit& kit = band.style.kit;

  const char kick = kick_letter(band, feel, step);
  // The kick keeps its weight in every section: the beat below never fades.
  if (kick != '.') band.kicks.push_back({at, kKickGain * (kick == 'g' ? 0.6 : 1.0)});

  if (feel.snare_roll) {
    const double rise = 0.2 + 0.8 * step / static_cast<double>(band.bar_steps);
    add_snare(band.drums, at, feel.drums * kSnareGain * rise, kit, band.random);
  } else if (fill) {
    const int fill_step = step - (band.arrangement.beats_per_bar - feel.fill_beats) * spb;
    const double rise = 0.55 + 0.45 * fill_step / static_cast<double>(feel.fill_beats * spb);
    if (fill_step % 2 == 0 || feel.fill_beats == 1) {
      add_snare(band.drums, at, feel.drums * kSnareGain * rise, kit, band.random);
    } else {
      const std::size_t tom = static_cast<std::size_t>(fill_step / 2) % std::size(kFillTomsHz);
      add_tom(band.drums, at, kFillTomsHz[tom], feel.drums * kTomGain * rise, band.random);
    }
  } else if (feel.snare && p.snare[s] != '.') {
    const double level = p.snare[s] == 'g'   ? kGhostGain
                         : p.snare[s] == 'o' ? 1.2 * kSnareGain
                                             : kSnareGain;
    add_snare(band.drums, at, feel.drums * level, kit, band.random);
  }

  if (feel.hats && !fill && p.hat[s] != '.') {
    if (p.hat[s] == 'o') {
      add_hat(band.drums, at, feel.drums * kOpenHatGain, true, kit, band.random);
    } else {
      const double accent = sub == 0 ? 1.3 : p.hat[s] == 'g' ? 0.6 : 1.0;
      add_hat(band.drums, at, feel.drums * kHatGain * accent, false, kit, band.random);
    }
  }
  if (feel.percussion && p.perc[s] != '.') {
    add_percussion(band.drums, at, band.style.percussion, feel.drums * kPercussionGain,
                   p.perc[s] == 'o' || sub == 0, band.random);
  }
  if (feel.crash && step == 0) add_crash(band.drums, at, feel.drums * kCrashGain, band.random);
}

// The bass note a pattern letter names over the chord at `position`.
int bass_midi(const Band& band, char letter, long long position) {
  const int tonic = tonic_from(band.style, kBassLowest);
  const int root = band.root_at(position);
  switch (letter) {
    case 'f':
      return degree_midi(band.style, tonic, root + 4);
    case 'o':
      return degree_midi(band.style, tonic, root) + 12;
    case 'a': {
      // The scale step below the root of the next bar's chord, leading into it.
      const long long next_bar = (floor_div(position, band.bar_steps) + 1) * band.bar_steps;
      return degree_midi(band.style, tonic, band.root_at(next_bar) - 1);
    }
    default:
      return degree_midi(band.style, tonic, root);
  }
}

// Steps the bass note at `step` lasts: through its holds, and through the rest after it
// unless the kick marks the note that ends the rest; a note out of silence needs the kick
// beside it, or it would blur the beat below.
int bass_steps(std::string_view line, std::string_view kicks, int step) {
  int end = step + held_steps(line, step);
  int next = end;
  const auto size = static_cast<int>(line.size());
  while (next < size && line[static_cast<std::size_t>(next)] == '.') ++next;
  if (next > end && next < size && kicks[static_cast<std::size_t>(next)] == '.') end = next;
  return end - step;
}

void play_bass(Band& band, const BarFeel& feel, long long bar) {
  if (feel.bass <= 0.0) return;
  const std::string_view line = feel.held_bass ? std::string_view("r") : feel.patterns->bass;
  std::string kicks(static_cast<std::size_t>(band.bar_steps), '.');
  for (int step = 0; step < band.bar_steps; ++step)
    kicks[static_cast<std::size_t>(step)] = kick_letter(band, feel, step);
  for (int step = 0; step < static_cast<int>(line.size()); ++step) {
    const char letter = line[static_cast<std::size_t>(step)];
    if (letter == '-' || letter == '.') continue;
    const long long position = bar * band.bar_steps + step;
    // A held note lets go halfway through the bar, so the next downbeat comes out of a rest.
    const int steps = feel.held_bass ? band.bar_steps / 2 : bass_steps(line, kicks, step);
    const double start_s = band.time_of(position);
    // A line running into the next bar breathes just before its downbeat, where the kick
    // lands alone.
    const bool into_downbeat = (position + steps) % band.bar_steps == 0;
    const double end_s = std::min(
        band.time_of(position + steps) - (into_downbeat ? kBassBreathS : 0.0), band.closing_s);
    if (start_s < 0.0 || end_s <= start_s) continue;
    const std::int64_t start = sample_at(start_s);
    // Legato: each note fades out under the next, so only the kick marks the beat below.
    add_bass_note(band.bass, start, sample_at(end_s) - start + kBassOverlapSamples,
                  midi_frequency_hz(bass_midi(band, letter, position)), feel.bass * kBassGain,
                  band.style.bass);
  }
}

// The chord on `root` as the harmony voices it; fuller in the choruses.
std::vector<double> chord_voicing(const SongStyle& style, int root, bool full) {
  const int tonic = tonic_from(style, kHarmonyLowest);
  std::vector<double> hz;
  for (const int degree : {root, root + 2, root + 4})
    hz.push_back(midi_frequency_hz(degree_midi(style, tonic, degree)));
  if (full) hz.push_back(midi_frequency_hz(degree_midi(style, tonic, root + 7)));
  return hz;
}

void add_harmony(Band& band, double start_s, double end_s, std::span<const double> hz,
                 double gain) {
  const auto release = static_cast<std::int64_t>(kChordReleaseS * kTrackRateHz);
  const std::int64_t start = sample_at(start_s);
  add_chord(band.harmony, start, sample_at(end_s) - start + release, release, hz, gain,
            band.style.harmony);
}

void play_harmony(Band& band, const BarFeel& feel, long long bar) {
  const std::string_view line = feel.held_chords ? std::string_view("x") : feel.patterns->harmony;
  const bool full = feel.patterns == &band.style.chorus;
  int arpeggio = 0;
  for (int step = 0; step < static_cast<int>(line.size()); ++step) {
    const char letter = line[static_cast<std::size_t>(step)];
    if (letter == '-' || letter == '.') continue;
    const long long position = bar * band.bar_steps + step;
    const int steps = feel.held_chords ? band.bar_steps : held_steps(line, step);
    const double start_s = band.time_of(position);
    const double end_s = std::min(band.time_of(position + steps), band.closing_s);
    if (start_s < 0.0 || end_s <= start_s) continue;
    const std::vector<double> chord = chord_voicing(band.style, band.root_at(position), true);
    if (letter == 'a') {
      // Up the chord and back: root, third, fifth, octave, fifth, third ...
      constexpr std::size_t kOrder[] = {0, 1, 2, 3, 2, 1};
      const double hz = chord[kOrder[static_cast<std::size_t>(arpeggio++) % std::size(kOrder)]];
      add_harmony(band, start_s, end_s, std::span(&hz, 1), feel.harmony * kHarmonyGain * 1.3);
    } else {
      const std::vector<double> voiced = chord_voicing(band.style, band.root_at(position), full);
      add_harmony(band, start_s, end_s, voiced, feel.harmony * kHarmonyGain);
    }
  }
}

// The moment before the first downbeat: a cymbal swelling into it, so the song opens with
// sound at once however late its grid begins.
void add_swell(Band& band, double until_s) {
  const std::int64_t length = sample_at(until_s);
  if (length <= kTrackRateHz / 100) return;
  std::vector<float> crash(static_cast<std::size_t>(length));
  add_crash(crash, 0, 1.0, band.random);
  const std::int64_t fade_in = std::min<std::int64_t>(length / 2, kTrackRateHz / 30);
  for (std::int64_t i = 0; i < length; ++i) {
    double gain = kSwellGain;
    if (i < fade_in) gain *= static_cast<double>(i) / static_cast<double>(fade_in);
    band.drums[static_cast<std::size_t>(i)] +=
        static_cast<float>(gain * crash[static_cast<std::size_t>(length - 1 - i)]);
  }
}

// The closing hit on the last note: the whole band at once, ringing out.
void add_ending(Band& band, int last_tick) {
  const std::int64_t at = sample_at(band.closing_s);
  const Kit& kit = band.style.kit;
  band.kicks.push_back({at, kKickGain});
  add_snare(band.drums, at, kSnareGain, kit, band.random);
  add_crash(band.drums, at, kCrashGain * 1.5, band.random);
  const auto ring = static_cast<std::int64_t>(kRingOutS * kTrackRateHz);
  const long long position =
      std::llround(static_cast<double>(last_tick - band.arrangement.grid_offset_ticks) /
                   band.arrangement.ticks_per_step);
  const int tonic = tonic_from(band.style, kBassLowest);
  add_bass_note(band.bass, at, ring,
                midi_frequency_hz(degree_midi(band.style, tonic, band.root_at(position))),
                kBassGain, band.style.bass);
  const std::vector<double> chord = chord_voicing(band.style, band.root_at(position), true);
  add_chord(band.harmony, at, ring, ring / 2, chord, kHarmonyGain * 1.2, band.style.harmony);
}

// One kick drum: each kick stops the ring of the one before, keeping the low end tight.
void play_kicks(Band& band) {
  for (std::size_t k = 0; k < band.kicks.size(); ++k) {
    const double length_s =
        k + 1 < band.kicks.size()
            ? static_cast<double>(band.kicks[k + 1].at - band.kicks[k].at) / kTrackRateHz
            : kKickLongestS;
    add_kick(band.kick, band.kicks[k].at, length_s, band.kicks[k].gain, band.style.kit,
             band.random);
  }
}

// Lowers `tones` from just before each kick and lets it recover: the pumping of a
// side-chained mix that sees the kick coming, so the kick starts from a clear low end.
void duck_under_kicks(std::span<float> tones, std::span<const Kick> kicks, double recovery_s) {
  const auto size = static_cast<std::int64_t>(tones.size());
  const auto lead = static_cast<std::int64_t>(kDuckLeadS * kTrackRateHz);
  for (std::size_t k = 0; k < kicks.size(); ++k) {
    const std::int64_t from = kicks[k].at - lead;
    const std::int64_t end = k + 1 < kicks.size() ? kicks[k + 1].at - lead : size;
    for (std::int64_t i = std::max<std::int64_t>(0, from); i < std::min(end, size); ++i) {
      const double t = static_cast<double>(i - from) / kTrackRateHz;
      const double duck = kDuckDepth * kicks[k].gain * (1.0 - std::exp(-t / kDuckAttackS)) *
                          std::exp(-t / recovery_s);
      tones[static_cast<std::size_t>(i)] *= static_cast<float>(1.0 - duck);
    }
  }
}

// Fades the ring-out of the closing hit to silence, well before the end of the track.
void fade_out(std::span<float> track, double closing_s) {
  const double track_s = static_cast<double>(track.size()) / kTrackRateHz;
  const double silent_s = std::min(closing_s + kRingOutS, track_s - kQuietTailS);
  const std::int64_t fade_start = sample_at(silent_s - kFadeS);
  const std::int64_t silent = sample_at(silent_s);
  for (std::int64_t i = std::max<std::int64_t>(0, fade_start);
       i < static_cast<std::int64_t>(track.size()); ++i) {
    const double left =
        i >= silent ? 0.0
                    : static_cast<double>(silent - i) / static_cast<double>(silent - fade_start);
    track[static_cast<std::size_t>(i)] *= static_cast<float>(left * left);
  }
}

}  // namespace

std::vector<float> render_backing_track(int song) {
  const Arrangement& arrangement = arrangement_of(song);
  const SongStyle& style = style_of(song);
  const std::span<const ChartEntry> chart = chart_of(song);
  const auto samples = static_cast<std::size_t>(length_samples(arrangement.track_length_us));
  const SongInfo info = song_info(song).value();
  int first_tick = chart.front().tick, last_tick = chart.front().tick;
  for (const ChartEntry& entry : chart) {
    first_tick = std::min(first_tick, entry.tick);
    last_tick = std::max(last_tick, entry.tick);
  }
  Band band{info,
            arrangement,
            style,
            arrangement.steps_per_beat * arrangement.beats_per_bar,
            0,
            hit_time_s(info, last_tick),
            Random(0x6261'636b'696eull + static_cast<std::uint64_t>(song)),
            std::vector<float>(samples),
            std::vector<float>(samples),
            std::vector<float>(samples),
            std::vector<float>(samples),
            {}};
  check_lengths(style.verse, band.bar_steps, style.name);
  check_lengths(style.chorus, band.bar_steps, style.name);
  band.first_note_bar = band.bar_of(first_tick);
  // The first bar played is the earliest whose downbeat is heard after time zero.
  long long start_bar = band.first_note_bar;
  while (band.time_of((start_bar - 1) * band.bar_steps) >= 0.0) --start_bar;
  add_swell(band, band.time_of(start_bar * band.bar_steps));

  const double step_s = arrangement.ticks_per_step / info.desired_fps;
  const long long last_bar = band.bar_of(last_tick);
  for (long long bar = start_bar; bar <= last_bar; ++bar) {
    const BarFeel feel = bar_feel(style, arrangement.sections, bar, band.first_note_bar);
    for (int step = 0; step < band.bar_steps; ++step) {
      const double t = band.time_of(bar * band.bar_steps + step);
      // The groove stops half a step before the closing hit, which takes its place.
      if (t >= band.closing_s - 0.5 * step_s) break;
      play_drum_step(band, feel, step, sample_at(t));
    }
    play_bass(band, feel, bar);
    play_harmony(band, feel, bar);
  }
  add_ending(band, last_tick);
  play_kicks(band);

  std::vector<float> tones(samples);
  for (std::size_t i = 0; i < samples; ++i) tones[i] = band.bass[i] + band.harmony[i];
  // The tones stay down while the kick rings, so the two never beat against each other.
  duck_under_kicks(tones, band.kicks, std::max(kDuckRecoveryS, style.kit.kick_decay_s));
  // The room takes no lows: the kick stays dry, and the echoes of toms and bass notes would
  // blur the beat below.
  std::vector<float> send(samples);
  StateVariableFilter send_low_cut(kSendLowCutHz, 0.7071);
  for (std::size_t i = 0; i < samples; ++i) {
    send[i] = static_cast<float>(style.reverb_send *
                                 send_low_cut.process(band.harmony[i] + 0.5 * band.drums[i]).high);
  }
  std::vector<float> mix(samples);
  for (std::size_t i = 0; i < samples; ++i) mix[i] = band.kick[i] + band.drums[i] + tones[i];
  add_reverb(send, mix, style.room_size, 1.0);
  cut_below(mix, kLowCutHz);
  shape_tone(mix, style.tone);
  fade_out(mix, band.closing_s);
  return mix;
}

}  // namespace trastes
