/*
 * Converts each frame's elapsed time to ticks in the begin step, so that LaneNote::on_step can
 * scale its movement by frame_delta, and draws through view().
 */
#include "play/camara.h"

#include "common/globals.h"
#include "common/ticks.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "platform/renderer.h"

namespace trastes {

void Camara::on_create(Context&) { frame_delta = 1; }

void Camara::on_begin_step(Context& ctx) {
  frame_delta = ticks_in(ctx.g.desired_fps, ctx.rt.frame_elapsed_us());
}

void Camara::on_draw(Context& ctx) {
  const CameraView v = view();
  ctx.draw.set_camera(v.eye, v.target, v.up);
}

}  // namespace trastes
