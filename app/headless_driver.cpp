#include "app/headless_driver.h"

#include <cmath>
#include <iostream>

#include "game/game.h"

namespace trastes {

std::int64_t HeadlessDriver::next_elapsed_us(int frame_rate) {
  if (frame_rate != rate_) {
    rate_ = frame_rate;
    rate_base_us_ = now_us_;
    rate_frames_ = 0;
  }
  // Frame k of a run ends at base + round(k / rate s), so a long run keeps exact time.
  const auto end = [&](std::int64_t k) {
    return rate_base_us_ + std::llround(static_cast<double>(k) * 1e6 / rate_);
  };
  return end(rate_frames_ + 1) - now_us_;
}

FrameOutcome HeadlessDriver::run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us,
                                 bool forced, const LateInput& late) {
  InputFrame input = scripted;
  if (late) late(input, elapsed_us);
  now_us_ += elapsed_us;
  if (forced) {
    rate_ = 0;  // a forced frame starts a new run of periods
  } else {
    ++rate_frames_;
  }
  mixer_.set_time_us(now_us_ - paused_us_);
  return game.frame(input, elapsed_us);
}

void HeadlessDriver::pause(double seconds) {
  const auto us = std::llround(seconds * 1e6);
  now_us_ += us;
  paused_us_ += us;
  rate_base_us_ += us;  // the next frame still lasts one period
}

bool HeadlessDriver::screenshot(const std::string& file) {
  std::cerr << "trastes: screenshot " << file << " skipped: the headless backend draws nothing\n";
  return true;
}

}  // namespace trastes
