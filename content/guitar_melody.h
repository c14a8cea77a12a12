#pragma once

#include <vector>

namespace trastes {

/// One pick of the guitar: the notes struck together at one chart tick.
struct GuitarPick {
  int tick;                ///< the chart tick whose notes reach the hit line now
  std::vector<int> notes;  ///< MIDI notes: one for a melody note, two or three for a chord
  double accent;           ///< 1 normal, more for stacked entries and strong beats
};

/// The guitar line of song `song` (1 to 10) in time order, one pick per distinct chart tick.
/// A single note continues the melody over the chord of the moment, its lane giving the
/// contour (lane 1 steps down, lane 3 up, lane 2 turns towards the nearest chord tone);
/// strong beats land on chord tones, the steps between may pass through the scale. Two or
/// three lanes at one tick strike the chord itself, as a power chord or a triad.
std::vector<GuitarPick> guitar_picks(int song);

}  // namespace trastes
