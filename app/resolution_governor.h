#pragma once

#include <cstdint>

namespace trastes {

/// Decides the share of the display's pixels, along each axis, that the frames are drawn at, so
/// that a machine too weak for its display still keeps the screen's frame rate. It steps the
/// share down when the frames overrun their period and back up when they leave room for it.
class ResolutionGovernor {
 public:
  /// Each step multiplies the share by this along each axis (about a fifth of the pixels).
  static constexpr double kStep = 0.9;
  /// Slow frames in a row that step the share down. A lone slow frame (a song loading, the
  /// machine busy for a moment) is caught up by the frames after it, which keep their due times.
  static constexpr int kSlowFramesToStepDown = 3;
  /// Fast frames in a row that step the share up: three seconds at 30 frames a second.
  static constexpr int kFastFramesToStepUp = 90;
  /// A frame counts as fast when, drawn at the next step up, it would still take no more than
  /// this share of its period: a frame's time grows at most as its pixels do, so the share
  /// reached never overruns at once, and the margin keeps the frames' jitter from undoing it.
  static constexpr double kHeadroom = 0.8;

  /// A frame took `frame_us` from its start until shown, on a screen whose frames are
  /// `period_us` apart, with `lowest` the least share the display allows (1 or less). Returns
  /// the share to draw the next frames at.
  double frame_shown(std::int64_t frame_us, std::int64_t period_us, double lowest);

 private:
  // The share `steps` steps down from the whole display, never below `lowest`.
  static double share(int steps, double lowest);

  int steps_ = 0;  // steps down from the whole display
  int slow_run_ = 0;
  int fast_run_ = 0;
};

}  // namespace trastes
