#pragma once

#include <cstdint>
#include <optional>

namespace trastes {

/// Playback of the numbered sound assets.
class Audio {
 public:
  virtual ~Audio() = default;

  /// Plays `sound` once from its start; a higher priority wins when voices run short.
  virtual void play(int sound, int priority) = 0;
  /// Sets the gain of every instance of `sound` at once (0 silent, 1 full).
  virtual void set_gain(int sound, double gain) = 0;
  /// True while any instance of `sound` still has samples to be heard.
  virtual bool is_playing(int sound) = 0;
  /// Stops every sound at once.
  virtual void stop_all() = 0;

  /// Microseconds of the latest instance of `sound` played (mixed) so far, while one plays: the
  /// clock a song's notes follow, once the output's latency and the player's offset are taken off.
  virtual std::optional<std::int64_t> playback_position_us(int sound) = 0;
  /// Microseconds from mixing a sample to its being heard; 0 where the output does not say.
  virtual std::int64_t output_latency_us() = 0;
  /// Holds every sound where it stands (the game paused), or lets them all go on.
  virtual void set_paused(bool paused) = 0;
};

}  // namespace trastes
