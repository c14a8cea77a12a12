#pragma once

#include <array>
#include <functional>

#include "engine/geometry.h"
#include "platform/input.h"

namespace trastes {

/// What one touch device did in the current frame, in plane coordinates.
struct DeviceTouch {
  bool down = false;       ///< a touch is down at the end of the frame's input
  bool went_down = false;  ///< a touch went down in this frame
  bool went_up = false;    ///< a touch was lifted in this frame
  Point position;          ///< where the touch is (or was last)
  Point press_position;    ///< where it went down, when went_down
  Point lift_position;     ///< where it was lifted, when went_up
};

/// The record of the four touch devices for one frame. It is complete before any handler of the
/// frame runs, and every handler that asks sees the same record.
class TouchRecord {
 public:
  /// Maps a display pixel to the current screen's plane.
  using ToPlane = std::function<Point(double x_px, double y_px)>;

  /// Starts a new frame: clears the went-down and went-up marks, keeps touches that stay down.
  void begin_frame();
  /// Applies one change from the backend; devices outside 0 to 3 are ignored, and so are lane
  /// targets, which the game has to place on the plane first.
  void apply(const TouchChange& change, const ToPlane& to_plane);

  const DeviceTouch& device(int index) const { return devices_[static_cast<std::size_t>(index)]; }

 private:
  std::array<DeviceTouch, kTouchDevices> devices_{};
};

}  // namespace trastes
