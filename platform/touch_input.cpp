/*
 * Fingers, mouse buttons and lane keys become one list of touch changes on shared devices. A press
 * claims a device in devices_, later changes look it up by source and id, and the release frees
 * it, so a source that got no device has its moves and its release ignored. Changes pile up in
 * pending_ in the order they happen until take() hands them over.
 */
#include "platform/touch_input.h"

#include <utility>

namespace trastes {

void TouchInput::push(int device, TouchChange::Kind kind, double x, double y, TouchSpace space) {
  pending_.touches.push_back({device, kind, x, y, space});
}

void TouchInput::finger(Change change, std::int64_t id, double x_px, double y_px) {
  if (change == Change::kDown) {
    // A second down for a finger already held must not claim another device, which its single up
    // would leave held.
    if (devices_.of(Source::kFinger, id)) return;
    const auto device = devices_.free();
    if (!device) return;  // a fifth finger is not seen
    devices_.hold(*device, Source::kFinger, id);
    push(*device, TouchChange::Kind::kDown, x_px, y_px, TouchSpace::kDisplayPixels);
    return;
  }
  const auto device = devices_.of(Source::kFinger, id);
  if (!device) return;
  if (change == Change::kUp) {
    devices_.release(*device);
    push(*device, TouchChange::Kind::kUp, x_px, y_px, TouchSpace::kDisplayPixels);
  } else {
    push(*device, TouchChange::Kind::kMove, x_px, y_px, TouchSpace::kDisplayPixels);
  }
}

void TouchInput::mouse(Change change, int button, double x_px, double y_px) {
  const bool held = devices_.of(Source::kMouse, 0).has_value();
  const auto bit = static_cast<std::size_t>(button) % buttons_.size();
  // Any button is the finger: it goes down with the first button and lifts with the last.
  switch (change) {
    case Change::kDown:
      if (buttons_.any()) {
        buttons_.set(bit);
        return;
      }
      // A press refused here leaves its bit clear and holds no device, so its moves and its up do
      // nothing.
      if (devices_.held(0)) return;  // the mouse is device 0, when no finger holds it
      buttons_.set(bit);
      devices_.hold(0, Source::kMouse, 0);
      push(0, TouchChange::Kind::kDown, x_px, y_px, TouchSpace::kDisplayPixels);
      return;
    case Change::kMove:
      if (held) push(0, TouchChange::Kind::kMove, x_px, y_px, TouchSpace::kDisplayPixels);
      return;
    case Change::kUp:
      buttons_.reset(bit);
      // With button 0 and then button 2 pressed, letting go of 0 leaves bit 2 set and the touch
      // stays down; letting go of 2 lifts it.
      if (!held || buttons_.any()) return;
      devices_.release(0);
      push(0, TouchChange::Kind::kUp, x_px, y_px, TouchSpace::kDisplayPixels);
      return;
  }
}

void TouchInput::lane_key(bool down, bool repeat, int lane) {
  const auto held = devices_.of(Source::kKey, lane);
  if (down) {
    if (repeat || held) return;
    // Keys draw on the same devices as fingers, so a key may hold device 0 and keep the mouse out.
    const auto device = devices_.free();
    if (!device) return;
    devices_.hold(*device, Source::kKey, lane);
    // The lane travels as x: lane 2 is sent as (2, 0), which has a meaning only in kLaneTarget
    // space.
    push(*device, TouchChange::Kind::kDown, lane, 0, TouchSpace::kLaneTarget);
  } else if (held) {
    devices_.release(*held);
    push(*held, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition);
  }
}

// Leaves an empty frame behind, so each change is delivered once.
InputFrame TouchInput::take() { return std::exchange(pending_, {}); }

}  // namespace trastes
