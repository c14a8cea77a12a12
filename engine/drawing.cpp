/*
 * The calls with state to remember: each stores it before forwarding, so perspective_view() and
 * camera() answer without asking the backend.
 */
#include "engine/drawing.h"

namespace trastes {

void Drawing::start_3d() {
  in_3d_ = true;
  backend_.start_3d();
}

void Drawing::end_3d() {
  in_3d_ = false;
  backend_.end_3d();
}

void Drawing::set_perspective(bool on) {
  perspective_ = on;
  backend_.set_perspective(on);
}

void Drawing::set_camera(Vec3 eye, Vec3 target, Vec3 up) {
  camera_ = {eye, target, up};
  has_camera_ = true;
  backend_.set_camera(eye, target, up);
}

}  // namespace trastes
