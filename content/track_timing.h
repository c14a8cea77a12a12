#pragma once

#include <cstdint>

#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {

/// Sample rate of every track: the game's audio device runs at exactly this rate.
inline constexpr int kTrackRateHz = 48000;

/// Seconds after song start at which something of tick `tick` reaches the hit line.
double hit_time_s(const SongInfo& song, double tick);

/// The sample at which time `time_s` falls, rounded to the nearest.
std::int64_t sample_at(double time_s);

/// Samples of a track that lasts `length_us` microseconds, rounded to the nearest.
std::int64_t length_samples(std::int64_t length_us);

}  // namespace trastes
