#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace trastes {

/// The size the frames were drawn at, on a host that lowers it when its frames overrun.
struct InternalResolution {
  DisplaySize last;      ///< at the end of the run
  DisplaySize lowest;    ///< at the lowest share of the display drawn at in the run
  int samples_last = 1;  ///< samples a pixel at the end of the run
};

/// How many pictures a stretch of a run presented: its game frames' own and those between them.
struct PictureRate {
  std::int64_t frames = 0;              ///< game frames counted
  std::int64_t pictures = 0;            ///< pictures counted, the game frames' among them
  std::int64_t span_us = 0;             ///< the time since the picture before, over those counted
  std::optional<std::int64_t> last_us;  ///< when the last picture counted was drawn

  /// Counts a picture drawn at `now_us`, or a game frame whose picture was left as the one shown
  /// (`drawn` false). The time since the last counts, unless it was a stall or the stretch was
  /// paused.
  void count(std::int64_t now_us, bool game_frame, bool drawn = true);
  /// The time until the next picture counts for nothing: the stretch stands still or ends.
  void pause() { last_us.reset(); }
  /// Game frames, and pictures, a second over the time counted; 0 before any.
  double frames_per_second() const { return per_second(frames); }
  double pictures_per_second() const { return per_second(pictures); }

 private:
  double per_second(std::int64_t count) const {
    return span_us > 0 ? static_cast<double>(count) * 1e6 / static_cast<double>(span_us) : 0;
  }
};

/// How long the frames of a run took, on a host that measures them.
struct FrameStats {
  std::vector<std::int64_t> game_us;             ///< the game's own work on each frame
  std::vector<std::int64_t> shown_us;            ///< from a frame's start until the host showed it
  std::vector<std::int64_t> between_shown_us;    ///< the same, of each picture between frames
  std::vector<std::int64_t> interval_us;         ///< between the starts of consecutive frames
  std::int64_t song_start_us = 0;                ///< the longest frame that entered a song
  std::optional<InternalResolution> resolution;  ///< where the host reports it
  std::optional<int> last_frame_draw_calls;      ///< GL draw calls of the last frame drawn
  std::optional<std::int64_t> starved_voices;    ///< gaps heard: a track ran out of queued sound
  std::int64_t output_latency_us = 0;            ///< the output's latency at the last frame
  int offset_ms = 0;                             ///< the player's offset at the last frame
  PictureRate in_songs;                          ///< while the game screen ran
  PictureRate whole_run;

  /// Medians and 90th percentiles of the work and of the frames until shown (and of the pictures
  /// between frames, where there were any), the spread of the intervals (leaving out the first
  /// frames and stalls), the frame that started the song, and the internal resolution, the draw
  /// calls and the starved voices where they are known.
  std::string summary() const;
  /// The latency and the offset the clock takes off what is played: "output latency N ms,
  /// offset M ms".
  std::string latency_line() const;
  /// The pictures of the songs where a song played, else of the whole run.
  const PictureRate& rates() const { return in_songs.span_us > 0 ? in_songs : whole_run; }
  /// Their rates of game frames and of pictures presented: "game N fps, presented M fps".
  std::string rate_line() const;
  /// Every line of the statistics, each after "trastes: ", as a run with --frame-stats ends.
  std::string report() const;
};

/// The value at share `p` (0 to 1) of the sorted durations, in milliseconds; 0 for none.
double percentile_ms(std::vector<std::int64_t> durations_us, double p);

}  // namespace trastes
