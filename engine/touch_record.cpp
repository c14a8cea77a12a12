#include "engine/touch_record.h"

namespace trastes {

void TouchRecord::begin_frame() {
  for (DeviceTouch& d : devices_) {
    d.went_down = false;
    d.went_up = false;
  }
}

void TouchRecord::apply(const TouchChange& change, const ToPlane& to_plane) {
  if (change.device < 0 || change.device >= kTouchDevices) return;
  DeviceTouch& d = devices_[static_cast<std::size_t>(change.device)];
  Point p;
  switch (change.space) {
    case TouchSpace::kDisplayPixels:
      p = to_plane(change.x, change.y);
      break;
    case TouchSpace::kScenePlane:
      p = {change.x, change.y};
      break;
    case TouchSpace::kLastPosition:
      p = d.position;
      break;
    case TouchSpace::kLaneTarget:
      // The engine does not know where the lanes are: the game places a lane key on its target
      // before the change gets here, and one it did not place is no touch.
      return;
  }
  switch (change.kind) {
    case TouchChange::Kind::kDown:
      d.down = true;
      d.went_down = true;
      d.press_position = p;
      d.position = p;
      break;
    case TouchChange::Kind::kMove:
      if (d.down) d.position = p;
      break;
    case TouchChange::Kind::kUp:
      if (!d.down) break;
      d.down = false;
      d.went_up = true;
      d.lift_position = p;
      d.position = p;
      break;
  }
}

}  // namespace trastes
