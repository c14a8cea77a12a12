#include "content/track_timing.h"

#include <cmath>

#include "common/lane_layout.h"

namespace trastes {

// Notes cross y = 0 at their tick and travel to the hit line at velocidad px per tick.
double hit_time_s(const SongInfo& song, double tick) {
  return (tick + kHitLineY / song.velocidad) / song.desired_fps;
}

std::int64_t sample_at(double time_s) { return std::llround(time_s * kTrackRateHz); }

std::int64_t length_samples(std::int64_t length_us) {
  return (length_us * kTrackRateHz + 500'000) / 1'000'000;
}

}  // namespace trastes
