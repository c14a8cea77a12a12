/*
 * Brackets 3D drawing on the renderer: it starts before perspective, lighting and smooth shading
 * go on, and ends after they go off.
 */
#include "common/draw_mode.h"

#include "platform/renderer.h"

namespace trastes {

void switch_3d_mode_on(Renderer& draw) {
  draw.start_3d();
  draw.set_perspective(true);
  draw.set_lighting(true);
  draw.set_smooth_shading(true);
}

void switch_3d_mode_off(Renderer& draw) {
  draw.set_perspective(false);
  draw.set_lighting(false);
  draw.set_smooth_shading(false);
  draw.end_3d();
}

}  // namespace trastes
