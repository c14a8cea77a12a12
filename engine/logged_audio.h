#pragma once

#include "engine/event_log.h"
#include "platform/audio.h"

namespace trastes {

/// Passes every call on to the backend's audio and reports it as a `sound` event.
class LoggedAudio final : public Audio {
 public:
  LoggedAudio(Audio& backend, EventLog& events) : backend_(backend), events_(events) {}

  void play(int sound, int priority) override;
  void set_gain(int sound, double gain) override;
  bool is_playing(int sound) override { return backend_.is_playing(sound); }
  void stop_all() override;
  std::optional<std::int64_t> playback_position_us(int sound) override {
    return backend_.playback_position_us(sound);
  }
  std::int64_t output_latency_us() override { return backend_.output_latency_us(); }
  void set_paused(bool paused) override { backend_.set_paused(paused); }

 private:
  Audio& backend_;
  EventLog& events_;
};

}  // namespace trastes
