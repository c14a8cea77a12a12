#pragma once

#include <vector>

namespace trastes {

/// Number of touch devices the game reads; fingers beyond these are ignored.
inline constexpr int kTouchDevices = 4;

/// Where a touch position is given.
enum class TouchSpace {
  kDisplayPixels,  ///< pixels of the display, from its top-left corner
  kScenePlane,     ///< a point of the current screen's plane (scripted runs)
  kLastPosition,   ///< no position of its own: where that device's touch last was, as a finger
                   ///< lifts where it last touched (a scripted lift, a lane key let go)
  kLaneTarget,     ///< a lane key: x is the lane, 0 to 2 from the left, and y is not used; the
                   ///< game puts the touch on that lane's target, so no backend needs to know
                   ///< where the lanes are
};

/// One change of one touch device, in the order the backend saw it.
struct TouchChange {
  enum class Kind { kDown, kMove, kUp };
  int device = 0;  ///< 0 to kTouchDevices - 1
  Kind kind = Kind::kDown;
  double x = 0;
  double y = 0;
  TouchSpace space = TouchSpace::kDisplayPixels;
};

/// Everything the player did since the previous frame.
struct InputFrame {
  std::vector<TouchChange> touches;
  bool back_key = false;  ///< the back key went down
};

}  // namespace trastes
