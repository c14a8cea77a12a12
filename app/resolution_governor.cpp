#include "app/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace trastes {

double ResolutionGovernor::share(int steps, double lowest) {
  return std::max(lowest, std::pow(kStep, steps));
}

double ResolutionGovernor::frame_shown(std::int64_t frame_us, std::int64_t period_us,
                                       double lowest) {
  lowest = std::min(lowest, 1.0);
  // On a display that allows less lowering than before, the steps below its least share are
  // dropped, so that the first step up raises the share at once.
  while (steps_ > 0 && std::pow(kStep, steps_ - 1) <= lowest) --steps_;
  const double now = share(steps_, lowest);
  const int steps_before = steps_;
  if (frame_us > period_us) {
    fast_run_ = 0;
    slow_run_ = std::min(slow_run_ + 1, kSlowFramesToStepDown);
    if (slow_run_ == kSlowFramesToStepDown && now > lowest) ++steps_;
  } else {
    slow_run_ = 0;
    const double up = steps_ > 0 ? share(steps_ - 1, lowest) / now : 1;
    const bool room =
        static_cast<double>(frame_us) * up * up <= kHeadroom * static_cast<double>(period_us);
    fast_run_ = steps_ > 0 && room ? fast_run_ + 1 : 0;
    if (fast_run_ >= kFastFramesToStepUp) --steps_;
  }
  // Frames drawn at a new share are judged afresh.
  if (steps_ != steps_before) slow_run_ = fast_run_ = 0;
  return share(steps_, lowest);
}

}  // namespace trastes
