#include "content/backing_track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "content/drum_voices.h"
#include "content/random.h"
#include "content/song_style.h"
#include "content/tone_voices.h"
#include "content/track_level.h"
#include "content/track_timing.h"
#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

// Mix levels before the track is scaled to its peak.
constexpr double kKickGain = 1.0;
constexpr double kSnareGain = 0.5;
constexpr double kHatGain = 0.14;
constexpr double kOpenHatGain = 0.12;
constexpr double kCrashGain = 0.3;
constexpr double kBassGain = 0.24;
constexpr double kPadGain = 0.1;
constexpr std::int64_t kBassOverlapSamples = kTrackRateHz / 50;

// The bass and pads duck under each kick, so that the kick punches through.
constexpr double kDuckDepth = 0.7;
constexpr double kDuckRecoveryS = 0.09;
constexpr double kDuckAttackS = 0.002;

constexpr double kRingOutS = 2.8;    // from the closing hit to silence
constexpr double kFadeS = 0.8;       // the last part of the ring-out, faded to nothing
constexpr double kQuietTailS = 0.3;  // silence kept at least before the end of the file

// Where a song's music is on its beat grid, in grid positions (steps) and bars.
struct Layout {
  SongInfo info;
  const Arrangement* arrangement;
  int bar_steps;
  long long start_bar;       // first bar played: the earliest downbeat heard after time zero
  long long first_note_bar;  // bar of the first note
  double closing_s;          // the last note's arrival: the closing hit

  int tick_of(long long position) const {
    return arrangement->grid_offset_ticks +
           static_cast<int>(position) * arrangement->ticks_per_step;
  }
  double time_of(long long position) const { return hit_time_s(info, tick_of(position)); }
  long long position_of(int tick) const {
    return std::llround(static_cast<double>(tick - arrangement->grid_offset_ticks) /
                        arrangement->ticks_per_step);
  }
  long long bar_of(int tick) const { return floor_div(position_of(tick), bar_steps); }
};

// How busy each bar is, 0 (intro) to 3 (the densest parts of the chart), by notes per bar.
std::map<long long, int> bar_levels(const Layout& layout, std::span<const ChartEntry> chart) {
  std::set<std::pair<int, int>> distinct;
  for (const ChartEntry& entry : chart) distinct.insert({entry.lane, entry.tick});
  std::map<long long, int> notes;
  for (const auto& [lane, tick] : distinct) ++notes[layout.bar_of(tick)];
  const long long last_bar = layout.bar_of(std::prev(distinct.end())->second);
  std::vector<int> counts;
  for (long long bar = layout.first_note_bar; bar < last_bar; ++bar) {
    if (notes[bar] > 0) counts.push_back(notes[bar]);
  }
  std::sort(counts.begin(), counts.end());
  const double median = counts.empty() ? 1.0 : counts[counts.size() / 2];

  std::map<long long, int> raw;
  for (long long bar = layout.start_bar; bar <= last_bar + 1; ++bar) {
    const int count = notes[bar];
    if (bar < layout.first_note_bar) {
      raw[bar] = bar + 2 >= layout.first_note_bar ? 1 : 0;  // two bars of build-up
    } else if (count < 0.6 * median) {
      raw[bar] = 1;
    } else if (count <= 1.35 * median) {
      raw[bar] = 2;
    } else {
      raw[bar] = 3;
    }
  }
  // Two-bar phrases play at the level of their busier bar, so the groove does not flicker.
  std::map<long long, int> levels = raw;
  for (long long bar = layout.first_note_bar; bar <= last_bar + 1; bar += 2) {
    const int level = std::max(raw[bar], raw.count(bar + 1) ? raw[bar + 1] : 0);
    levels[bar] = level;
    if (levels.count(bar + 1)) levels[bar + 1] = level;
  }
  return levels;
}

std::array<double, 3> pad_frequencies(const Chord& chord) {
  const auto notes = chord_notes(chord);
  return {midi_frequency_hz(notes[0] - 12), midi_frequency_hz(notes[1] - 12),
          midi_frequency_hz(notes[2] - 12)};
}

// The drums of one grid position but the kick; true when a kick falls on it.
bool add_drums(std::span<float> track, std::int64_t at, const Layout& layout, Groove groove,
               int level, long long bar, int beat, int sub, Random& random) {
  const int spb = layout.arrangement->steps_per_beat;
  const int half = spb / 2;
  const bool on_beat = sub == 0;
  const bool on_and = sub == half;

  bool kick = false;
  bool snare = false;
  switch (groove) {
    case Groove::kRock:
      kick = (on_beat && (beat == 0 || beat == 2)) || (level >= 2 && beat == 2 && on_and);
      snare = level >= 1 && on_beat && (beat == 1 || beat == 3);
      break;
    case Groove::kFourOnFloor:
      kick = on_beat && (level >= 1 || beat % 2 == 0);
      snare = level >= 1 && on_beat && (beat == 1 || beat == 3);
      break;
    case Groove::kHalfTime:
      kick = (on_beat && beat == 0) || (level >= 2 && beat == 1 && on_and) ||
             (level >= 3 && beat == 3 && on_and);
      snare = level >= 1 && on_beat && beat == 2;
      break;
  }
  if (snare) add_snare(track, at, kSnareGain, random);

  // A snare run on the last beat of every fourth bar leads into the next phrase.
  const bool fill_bar = (bar - layout.first_note_bar) % 4 == 3 && bar >= layout.first_note_bar;
  if (level >= 2 && fill_bar && beat == 3 && !on_beat) {
    add_snare(track, at, kSnareGain * (0.5 + 0.4 * sub / spb), random);
  }

  const bool open =
      (groove == Groove::kFourOnFloor && level >= 1 && on_and) || (level >= 3 && on_and);
  const bool hat = level == 0 ? on_beat : level == 1 ? sub % std::max(1, half) == 0 : true;
  if (open) {
    add_hat(track, at, kOpenHatGain, true, random);
  } else if (hat) {
    add_hat(track, at, on_beat ? kHatGain * 1.3 : kHatGain, false, random);
  }
  return kick;
}

// Lowers `tones` after each kick and lets it recover: the pumping of a side-chained mix.
void duck_under_kicks(std::span<float> tones, std::span<const std::int64_t> kicks) {
  const auto size = static_cast<std::int64_t>(tones.size());
  for (std::size_t k = 0; k < kicks.size(); ++k) {
    const std::int64_t end = k + 1 < kicks.size() ? kicks[k + 1] : size;
    for (std::int64_t i = std::max<std::int64_t>(0, kicks[k]); i < std::min(end, size); ++i) {
      const double t = static_cast<double>(i - kicks[k]) / kTrackRateHz;
      const double duck =
          kDuckDepth * (1.0 - std::exp(-t / kDuckAttackS)) * std::exp(-t / kDuckRecoveryS);
      tones[static_cast<std::size_t>(i)] *= static_cast<float>(1.0 - duck);
    }
  }
}

// The bass of one grid position: longer notes when calm, driving eighths when busy.
void add_bass(std::span<float> track, const Layout& layout, long long position, int level, int beat,
              int sub, const SongStyle& style) {
  if (level < 1) return;
  const int spb = layout.arrangement->steps_per_beat;
  const int half = std::max(1, spb / 2);
  int length_steps = 0;
  int note = bass_note(chord_at_tick(style, *layout.arrangement, layout.tick_of(position)));
  if (level == 1 && sub == 0 && beat % 2 == 0) {
    length_steps = 2 * spb;
  } else if (level == 2 && sub == 0) {
    length_steps = spb;
    if (beat == 2) note += 7;  // root and fifth
  } else if (level == 3 && sub % half == 0) {
    length_steps = half;
    if (sub != 0) note += 12;  // octave on the off-beats
  }
  if (length_steps == 0) return;
  const double start_s = layout.time_of(position);
  const double end_s = std::min(layout.time_of(position + length_steps), layout.closing_s);
  const std::int64_t start = sample_at(start_s);
  // Legato: each note fades out under the next one, so only the kick marks the beat below.
  const std::int64_t length = sample_at(end_s) - start + kBassOverlapSamples;
  if (length > kBassOverlapSamples)
    add_bass_note(track, start, length, midi_frequency_hz(note), kBassGain);
}

// The closing hit on the last note, all but its kick, ringing out.
void add_ending(std::span<float> drums, std::span<float> tones, const Layout& layout,
                const SongStyle& style, int last_tick, Random& random) {
  const std::int64_t at = sample_at(layout.closing_s);
  const Chord chord = chord_at_tick(style, *layout.arrangement, last_tick);
  add_snare(drums, at, kSnareGain, random);
  add_crash(drums, at, kCrashGain * 1.4, random);
  const auto ring = static_cast<std::int64_t>(kRingOutS * kTrackRateHz);
  add_bass_note(tones, at, ring, midi_frequency_hz(bass_note(chord)), kBassGain);
  const auto pad = pad_frequencies(chord);
  add_pad_chord(tones, at, ring, ring / 2, pad, kPadGain * 1.3);
}

// Fades the ring-out of the closing hit to silence, well before the end of the track.
void fade_out(std::span<float> track, const Layout& layout) {
  const double track_s = static_cast<double>(track.size()) / kTrackRateHz;
  const double silent_s = std::min(layout.closing_s + kRingOutS, track_s - kQuietTailS);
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
  const SongInfo info = song_info(song).value();
  const Arrangement& arrangement = arrangement_of(song);
  const SongStyle& style = style_of(song);
  const std::span<const ChartEntry> chart = chart_of(song);
  const auto samples = static_cast<std::size_t>(length_samples(arrangement.track_length_us));
  std::vector<float> drums(samples), tones(samples);
  std::vector<std::int64_t> kicks;

  int first_tick = chart.front().tick, last_tick = chart.front().tick;
  for (const ChartEntry& entry : chart) {
    first_tick = std::min(first_tick, entry.tick);
    last_tick = std::max(last_tick, entry.tick);
  }
  Layout layout{info,
                &arrangement,
                arrangement.steps_per_beat * arrangement.beats_per_bar,
                0,
                0,
                hit_time_s(info, last_tick)};
  layout.first_note_bar = layout.bar_of(first_tick);
  layout.start_bar = layout.first_note_bar;
  while (layout.time_of((layout.start_bar - 1) * layout.bar_steps) >= 0.0) --layout.start_bar;
  const std::map<long long, int> levels = bar_levels(layout, chart);
  const auto level_of = [&](long long bar) {
    const auto it = levels.find(bar);
    return it == levels.end() ? 2 : it->second;
  };

  Random random(0x6261'636b'696eull + static_cast<std::uint64_t>(song));
  const double step_s = arrangement.ticks_per_step / info.desired_fps;
  const int spb = arrangement.steps_per_beat;
  // The regular groove stops half a step before the closing hit, which takes its place.
  for (long long position = layout.start_bar * layout.bar_steps;
       layout.time_of(position) < layout.closing_s - 0.5 * step_s; ++position) {
    const long long bar = floor_div(position, layout.bar_steps);
    const int in_bar = static_cast<int>(position - bar * layout.bar_steps);
    const int beat = in_bar / spb;
    const int sub = in_bar % spb;
    const int level = level_of(bar);
    const std::int64_t at = sample_at(layout.time_of(position));

    if (add_drums(drums, at, layout, style.groove, level, bar, beat, sub, random))
      kicks.push_back(at);
    const bool phrase_start =
        in_bar == 0 && bar >= layout.first_note_bar && (bar - layout.first_note_bar) % 2 == 0;
    if ((in_bar == 0 && bar == layout.first_note_bar) ||
        (phrase_start && level == 3 && level_of(bar - 1) < 3)) {
      add_crash(drums, at, kCrashGain, random);
    }
    add_bass(tones, layout, position, level, beat, sub, style);

    if (in_bar == 0 && (floor_div(bar, style.bars_per_chord) * style.bars_per_chord == bar ||
                        bar == layout.start_bar)) {
      const long long next_change =
          (floor_div(bar, style.bars_per_chord) + 1) * style.bars_per_chord;
      const double end_s =
          std::min(layout.time_of(next_change * layout.bar_steps), layout.closing_s);
      const auto release = static_cast<std::int64_t>(0.2 * kTrackRateHz);
      const auto pad = pad_frequencies(chord_at_tick(style, arrangement, layout.tick_of(position)));
      add_pad_chord(tones, at, sample_at(end_s) - at + release, release, pad,
                    level >= 2 ? kPadGain * 0.8 : kPadGain);
    }
  }
  add_ending(drums, tones, layout, style, last_tick, random);
  kicks.push_back(sample_at(layout.closing_s));  // the closing hit's kick
  // One kick drum: each kick stops the ring of the one before, keeping the low end tight.
  for (std::size_t k = 0; k < kicks.size(); ++k) {
    const double length_s = k + 1 < kicks.size()
                                ? static_cast<double>(kicks[k + 1] - kicks[k]) / kTrackRateHz
                                : kKickLengthS;
    add_kick(drums, kicks[k], length_s, kKickGain, random);
  }
  duck_under_kicks(tones, kicks);
  for (std::size_t i = 0; i < samples; ++i) drums[i] += tones[i];
  fade_out(drums, layout);
  scale_to_peak(drums, kTrackPeak);
  return drums;
}

}  // namespace trastes
