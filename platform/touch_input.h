#pragma once

#include <bitset>
#include <cstdint>

#include "platform/input.h"
#include "platform/touch_devices.h"

namespace trastes {

/// The game's input from what every backend has: fingers on devices 0 to 3 in the order they go
/// down (further fingers are ignored), the mouse (any button) as device 0 while no finger holds
/// it, and a key per lane that holds a touch on that lane's target (a TouchSpace::kLaneTarget
/// touch, which the game places). Backends name their own keys and pixels and hand them on here.
class TouchInput {
 public:
  enum class Change { kDown, kMove, kUp };

  /// Finger `id` (the backend's own number) went down, moved or lifted at display pixel (x, y).
  void finger(Change change, std::int64_t id, double x_px, double y_px);
  /// Mouse button `button` (the backend's own number) went down or up, or the mouse moved, at
  /// display pixel (x, y).
  void mouse(Change change, int button, double x_px, double y_px);
  /// The key of lane `lane` (0 to 2 from the left) went down or up; `repeat` for the repeats of
  /// a key held down.
  void lane_key(bool down, bool repeat, int lane);
  /// The back key went down.
  void back_key() { pending_.back_key = true; }
  /// The input gathered since the last call, for the next frame.
  InputFrame take();

 private:
  using Source = TouchDevices::Source;
  void push(int device, TouchChange::Kind kind, double x, double y, TouchSpace space);

  TouchDevices devices_;
  std::bitset<32> buttons_;  // the buttons held while the mouse holds device 0
  InputFrame pending_;
};

}  // namespace trastes
