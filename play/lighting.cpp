#include "play/lighting.h"

#include "common/globals.h"
#include "engine/context.h"
#include "engine/hsv.h"
#include "engine/runtime.h"
#include "platform/renderer.h"

namespace trastes {

void luz::on_create(Context& ctx) { ctx.draw.set_ambient({64, 64, 64}); }

void luz::on_draw(Context& ctx) {
  ctx.draw.define_point_light(1, {x, y, 500}, 40000, kWhite);
  ctx.draw.enable_light(1, true);
}

void Fondo_Colores::on_create(Context& ctx) { ctx.g.hue = 1; }

void Fondo_Colores::on_step(Context& ctx) {
  ctx.g.hue += 0.5;
  const Rgb colour = hsv_colour(ctx.g.hue, kSaturation, kValue);
  tint = colour;
  ctx.rt.set_background(colour);
}

}  // namespace trastes
