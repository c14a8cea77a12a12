#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/audio.h"

namespace trastes {

/// The headless audio: nothing is heard, and each sound plays for its length of virtual time.
/// While paused, virtual time passes without the sounds: they stand where they were.
class VirtualMixer final : public Audio {
 public:
  /// Gives the length of a sound asset in microseconds.
  using Lengths = std::function<std::int64_t(int sound)>;

  explicit VirtualMixer(Lengths lengths) : lengths_(std::move(lengths)) {}

  /// Moves the mixer's clock to `now_us` of virtual time (never backwards).
  void set_time_us(std::int64_t now_us);

  void play(int sound, int priority) override;
  void set_gain(int sound, double gain) override { gains_[sound] = gain; }
  bool is_playing(int sound) override;
  void stop_all() override { playing_.clear(); }
  std::optional<std::int64_t> playback_position_us(int sound) override;
  /// Nothing stands between the mix and the ear.
  std::int64_t output_latency_us() override { return 0; }
  void set_paused(bool paused) override { paused_ = paused; }

  /// The gain last set for `sound` (1 when never set).
  double gain(int sound) const;

 private:
  struct Instance {
    int sound;
    std::int64_t start_us;  // sound time
    std::int64_t ends_us;
  };
  Lengths lengths_;
  std::int64_t now_us_ = 0;    // virtual time
  std::int64_t sound_us_ = 0;  // virtual time the sounds have played: all of it but the pauses
  bool paused_ = false;
  std::vector<Instance> playing_;
  std::map<int, double> gains_;
};

}  // namespace trastes
