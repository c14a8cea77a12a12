#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trastes {

/// How long the frames of a run took, on a host that measures them.
struct FrameStats {
  std::vector<std::int64_t> game_us;      ///< the game's own work on each frame
  std::vector<std::int64_t> shown_us;     ///< from a frame's start until the host showed it
  std::vector<std::int64_t> interval_us;  ///< between the starts of consecutive frames
  std::int64_t song_start_us = 0;         ///< the longest frame that entered a song

  /// Medians and 90th percentiles of the work and of the frames until shown, the spread of the
  /// intervals (leaving out the first frames and stalls), the frame that started the song.
  std::string summary() const;
};

/// The value at share `p` (0 to 1) of the sorted durations, in milliseconds; 0 for none.
double percentile_ms(std::vector<std::int64_t> durations_us, double p);

}  // namespace trastes
