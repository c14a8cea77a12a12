/*
 * Works out due times from the start of a run and its count of frames. due_us opens a new run when
 * the rate changes but never counts a frame; started does that, once for each frame.
 */
#include "app/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace trastes {

std::int64_t FramePacer::due_us(int frame_rate, std::optional<std::int64_t> forced_us) {
  if (forced_us) return last_us_ + *forced_us;
  frame_rate = std::max(1, frame_rate);
  if (frame_rate != rate_) {
    rate_ = frame_rate;
    base_us_ = last_us_;
    frames_ = 0;
  }
  // At 60 frames a second the first three frames fall due 16667, 33333 and 50000 us after the
  // base.
  return base_us_ + std::llround(static_cast<double>(frames_ + 1) * 1e6 / rate_);
}

void FramePacer::started(std::int64_t now_us, bool forced) {
  const bool late = rate_ != 0 && now_us - due_us(rate_, std::nullopt) > 1'000'000 / rate_;
  last_us_ = now_us;
  if (forced || late) {
    // Rate 0 matches no requested rate, so the next unforced due_us opens a run at this frame's
    // start.
    rate_ = 0;
  } else {
    ++frames_;
  }
}

void FramePacer::shift(std::int64_t us) {
  last_us_ += us;
  base_us_ += us;
}

void FramePacer::restart(std::int64_t now_us) {
  last_us_ = now_us;
  rate_ = 0;
}

}  // namespace trastes
