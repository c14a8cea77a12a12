#pragma once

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
};

}  // namespace trastes
