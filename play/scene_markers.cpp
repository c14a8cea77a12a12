/*
 * Applies a runtime-wide input setting when its object is created.
 */
#include "play/scene_markers.h"

#include "engine/context.h"
#include "engine/runtime.h"

namespace trastes {

void mouse::on_create(Context& ctx) { ctx.rt.set_double_tap_as_click(false); }

}  // namespace trastes
