#pragma once

#include <span>
#include <string_view>

#include "content/song_style.h"
#include "songs/chart.h"

namespace trastes {

/// What the band plays in one bar, from the section the chart is in there.
struct BarFeel {
  const Patterns* patterns;  ///< the verse's or the chorus's rhythms
  double drums;              ///< level of the kit, 0 for none
  bool kick_on_one_only;     ///< the break: the kick marks the downbeat, nothing else
  bool snare;                ///< the backbeat plays
  bool hats;                 ///< the hats play
  bool percussion;           ///< the extra percussion plays
  bool held_bass;            ///< the bass holds one note a bar instead of its rhythm
  bool held_chords;          ///< the harmony holds one chord a bar instead of its rhythm
  double bass;               ///< level of the bass, 0 for none
  double harmony;            ///< level of the harmony
  bool crash;                ///< a crash on the downbeat
  int fill_beats;            ///< beats at the bar's end given to a fill (0 for none)
  bool snare_roll;           ///< the build's last bar: a snare on every step, rising
};

/// The feel of bar `bar` (counted on the grid) of a song whose first note falls in bar
/// `first_note_bar`: the lead-in bars before it count in and swell, then each section of
/// `sections` has its own instrumentation and dynamics, with fills at phrase ends.
BarFeel bar_feel(const SongStyle& style, std::span<const SongSection> sections, long long bar,
                 long long first_note_bar);

}  // namespace trastes
