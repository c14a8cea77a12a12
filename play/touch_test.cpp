/*
 * Tests the frame's new presses against an object's box in world coordinates.
 */
#include "play/touch_test.h"

#include "engine/context.h"
#include "engine/runtime.h"

namespace trastes {

int mouse_sprite_check_pressed(const Context& ctx, const Object& caller) {
  // Without a footprint there is no area to hit.
  if (!caller.footprint) return 0;
  const Box box = world_box(caller);
  for (int d = 0; d < kTouchDevices; ++d) {
    const DeviceTouch& touch = ctx.rt.touches().device(d);
    if (touch.went_down && contains(box, touch.press_position)) return 1;
  }
  return 0;
}

}  // namespace trastes
