#include "app/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace trastes {

ResolutionGovernor::Quality ResolutionGovernor::quality(int steps, double lowest) {
  if (steps == 0) return {};
  return {std::max(lowest, std::pow(kStep, steps - 1)), false};
}

double ResolutionGovernor::cost_of_step_up(int steps, double lowest) {
  if (steps == 1) return kMultisamplingCost;
  const double up = quality(steps - 1, lowest).share / quality(steps, lowest).share;
  return up * up;
}

ResolutionGovernor::Quality ResolutionGovernor::frame_shown(std::int64_t frame_us,
                                                            std::int64_t period_us, double lowest) {
  lowest = std::min(lowest, 1.0);
  // On a display that allows less lowering than before, the steps below its least share are
  // dropped, so that the first step up raises the share at once.
  while (steps_ > 1 && quality(steps_ - 1, lowest).share <= lowest) --steps_;
  const Quality now = quality(steps_, lowest);
  const int steps_before = steps_;
  if (frame_us > period_us) {
    fast_run_ = 0;
    slow_run_ = std::min(slow_run_ + 1, kSlowFramesToStepDown);
    const bool can_go_lower = now.multisampled || now.share > lowest;
    if (slow_run_ == kSlowFramesToStepDown && can_go_lower) ++steps_;
  } else {
    slow_run_ = 0;
    const bool room =
        steps_ > 0 && static_cast<double>(frame_us) * cost_of_step_up(steps_, lowest) <=
                          kHeadroom * static_cast<double>(period_us);
    fast_run_ = room ? fast_run_ + 1 : 0;
    if (fast_run_ >= kFastFramesToStepUp) --steps_;
  }
  // Frames drawn a new way are judged afresh.
  if (steps_ != steps_before) slow_run_ = fast_run_ = 0;
  return quality(steps_, lowest);
}

}  // namespace trastes
