#pragma once

#include <vector>

namespace trastes {

/// The backing track of song `song` (1 to 10), mono at the track rate: drums, bass and pad
/// chords on the chart's beat grid, busier where the chart is denser, closing with one hit on
/// the last note and ringing out to silence well before the track's end.
std::vector<float> render_backing_track(int song);

}  // namespace trastes
