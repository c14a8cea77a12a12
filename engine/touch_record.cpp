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
  const Point p = change.space == TouchSpace::kScenePlane     ? Point{change.x, change.y}
                  : change.space == TouchSpace::kLastPosition ? d.position
                                                              : to_plane(change.x, change.y);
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
