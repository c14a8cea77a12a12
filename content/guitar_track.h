#pragma once

#include <vector>

namespace trastes {

/// The guitar track of song `song` (1 to 10), mono at the track rate, before mastering: one
/// pick per distinct chart tick, starting exactly when its notes reach the hit line, each
/// damped as the next is picked, played through the song's amp; as long as the song's tracks.
std::vector<float> render_guitar_track(int song);

}  // namespace trastes
