#pragma once

#include <vector>

namespace trastes {

/// The backing track of song `song` (1 to 10), mono at the track rate, before mastering:
/// the song's kit, bass and harmony on the chart's beat grid, arranged by the chart's
/// sections, from a lead-in that starts at once to a closing hit on the last note that
/// rings out to silence well before the track's end.
std::vector<float> render_backing_track(int song);

}  // namespace trastes
