#pragma once

#include <cstdint>
#include <span>

namespace trastes {

/// One note of a chart: which lane it runs in and when it crosses y = 0.
struct ChartEntry {
  int lane;  ///< 1, 2 or 3
  int tick;  ///< ticks after song start at which the note's centre crosses y = 0
};

/// The kinds of section a chart is composed in, in the order a song usually plays them.
enum class SectionKind {
  kIntro,        ///< sparse, the first notes
  kVerse,        ///< the groove settles
  kBuild,        ///< rising towards the chorus
  kChorus,       ///< the full band
  kBreakdown,    ///< the band drops out to a few voices
  kFinalChorus,  ///< the chorus again, bigger, up to the closing chord
};

/// A run of whole bars of one kind; bars are counted on the grid from grid_offset_ticks.
struct SongSection {
  SectionKind kind;
  int first_bar;  ///< bar of the section's first downbeat
  int bars;       ///< bars it lasts
};

/// How a song's music is laid out, so that tracks and charts agree.
/// Chart ticks on the grid are grid_offset_ticks + k * ticks_per_step.
/// Beats fall on every steps_per_beat-th grid tick, bars on every beats_per_bar-th beat, from
/// grid_offset_ticks on (the first grid position is a downbeat).
/// A grid tick t is heard at (t + kHitLineY / velocidad) / desired_fps seconds after song start.
/// That is when a note of tick t reaches the hit line, so the beats land on the notes.
/// Tempo in beats per minute: 60 * desired_fps / (ticks_per_step * steps_per_beat).
struct Arrangement {
  int ticks_per_step;  ///< ticks between two neighbouring grid positions (the smallest note value)
  int steps_per_beat;  ///< grid positions in one beat
  int beats_per_bar;   ///< beats in one bar
  int grid_offset_ticks;         ///< tick of the first grid position
  std::int64_t track_length_us;  ///< length of both tracks, microseconds from song start
  /// The chart's form, in time order, from the bar of the first note to that of the last.
  std::span<const SongSection> sections;
};

/// The chart of song `song` in chart order; empty for a song outside 1 to 10.
std::span<const ChartEntry> chart_of(int song);

/// The arrangement of song `song`; song must be 1 to 10 (else std::out_of_range).
const Arrangement& arrangement_of(int song);

}  // namespace trastes
