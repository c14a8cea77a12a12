#pragma once

#include <cstdint>

namespace trastes {

/// Decides how the frames are drawn so that a machine too weak for its display still keeps the
/// screen's frame rate. It steps down when the frames overrun their period and back up when they
/// leave room for it: from the whole display multisampled, first to one sample a pixel (about
/// half the cost on a rasteriser on the CPU, edges left jagged), then to ever smaller shares of
/// the display's pixels.
class ResolutionGovernor {
 public:
  /// How the next frames are drawn.
  struct Quality {
    double share = 1;  ///< of the display's pixels, along each axis
    bool multisampled = true;
    bool operator==(const Quality&) const = default;
  };

  /// Each step after the first multiplies the share by this along each axis (about a fifth of
  /// the pixels).
  static constexpr double kStep = 0.9;
  /// How many times longer a frame takes multisampled than with one sample a pixel, at most:
  /// measured 1.6 times at 540 × 972 on a rasteriser on the CPU.
  static constexpr double kMultisamplingCost = 2;
  /// Slow frames in a row that step down. A lone slow frame (a song loading, the machine busy
  /// for a moment) is caught up by the frames after it, which keep their due times.
  static constexpr int kSlowFramesToStepDown = 3;
  /// Fast frames in a row that step up: three seconds at 30 frames a second.
  static constexpr int kFastFramesToStepUp = 90;
  /// A frame counts as fast when, drawn a step up, it would still take no more than this share
  /// of its period: a step up costs at most kMultisamplingCost, or as much more as its pixels,
  /// so the step reached never overruns at once, and the margin keeps the frames' jitter from
  /// undoing it.
  static constexpr double kHeadroom = 0.8;

  /// A frame took `frame_us` from its start until shown, on a screen whose frames are
  /// `period_us` apart, with `lowest` the least share the display allows (1 or less). Returns
  /// how to draw the next frames.
  Quality frame_shown(std::int64_t frame_us, std::int64_t period_us, double lowest);

 private:
  // How frames are drawn `steps` steps down from the whole display multisampled.
  static Quality quality(int steps, double lowest);
  // How many times longer a frame `steps` steps down (at least one) would take a step up.
  static double cost_of_step_up(int steps, double lowest);

  int steps_ = 0;  // down from the whole display multisampled
  int slow_run_ = 0;
  int fast_run_ = 0;
};

}  // namespace trastes
