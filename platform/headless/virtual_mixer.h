#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/audio.h"

namespace trastes {

/// The headless audio: nothing is heard, and each sound plays for its length of virtual time.
class VirtualMixer final : public Audio {
 public:
  /// Gives the length of a sound asset in microseconds.
  using Lengths = std::function<std::int64_t(int sound)>;

  explicit VirtualMixer(Lengths lengths) : lengths_(std::move(lengths)) {}

  /// Moves the mixer's clock to `now_us` of virtual time.
  void set_time_us(std::int64_t now_us) { now_us_ = now_us; }

  void play(int sound, int priority) override;
  void set_gain(int sound, double gain) override { gains_[sound] = gain; }
  bool is_playing(int sound) override;
  void stop_all() override { playing_.clear(); }

  /// The gain last set for `sound` (1 when never set).
  double gain(int sound) const;

 private:
  struct Instance {
    int sound;
    std::int64_t ends_us;
  };
  Lengths lengths_;
  std::int64_t now_us_ = 0;
  std::vector<Instance> playing_;
  std::map<int, double> gains_;
};

}  // namespace trastes
