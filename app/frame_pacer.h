#pragma once

#include <cstdint>
#include <optional>

namespace trastes {

/// When each frame is due. Frames at one rate form a run: frame k of a run starts at
/// base + round(k / rate seconds), so a long run keeps exact time with no drift of rounding. A
/// frame of a forced length, a change of rate or a start that came more than a period late
/// begins a new run after it.
class FramePacer {
 public:
  explicit FramePacer(std::int64_t start_us) : last_us_(start_us) {}

  /// When the next frame is due at `frame_rate` frames a second, or `forced_us` after the last.
  std::int64_t due_us(int frame_rate, std::optional<std::int64_t> forced_us);
  /// The due frame started at `now_us`.
  void started(std::int64_t now_us, bool forced);
  /// `us` passed that counts for nothing (a pause): every due time moves on by as much.
  void shift(std::int64_t us);
  /// Frames begin again from `now_us`, the next one a period later.
  void restart(std::int64_t now_us);

  /// When the last frame started.
  std::int64_t last_us() const { return last_us_; }

 private:
  std::int64_t last_us_;
  int rate_ = 0;              // frame rate of the current run; 0 before a run begins
  std::int64_t base_us_ = 0;  // when the current run began
  std::int64_t frames_ = 0;   // frames of the current run so far
};

}  // namespace trastes
