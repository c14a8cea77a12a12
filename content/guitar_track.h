#pragma once

#include <vector>

namespace trastes {

/// The guitar track of song `song` (1 to 10), mono at the track rate: one pluck per distinct
/// (lane, tick) of the chart, starting exactly when its note reaches the hit line, pitched by
/// the lane over the chord of the moment; as long as the song's tracks.
std::vector<float> render_guitar_track(int song);

}  // namespace trastes
