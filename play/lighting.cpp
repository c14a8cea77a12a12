/*
 * Sets the scene's light and drives the background hue. LaneNote::hit writes a random hue into the
 * globals, and Fondo_Colores knows a hit by finding a value other than the one its last step left.
 */
#include "play/lighting.h"

#include <algorithm>
#include <cmath>

#include "common/globals.h"
#include "engine/context.h"
#include "engine/hsv.h"
#include "engine/runtime.h"
#include "platform/renderer.h"
#include "store/ajustes_store.h"

namespace trastes {

void luz::on_create(Context& ctx) { ctx.draw.set_ambient({64, 64, 64}); }

void luz::on_draw(Context& ctx) {
  ctx.draw.define_point_light(1, {x, y, 500}, 40000, kWhite);
  ctx.draw.enable_light(1, true);
}

void Fondo_Colores::on_create(Context& ctx) { ctx.g.hue = 1; }

void Fondo_Colores::on_step(Context& ctx) {
  const bool hit = ctx.g.hue != last_hue_;
  ctx.g.hue += 0.5;
  last_hue_ = ctx.g.hue;
  if (hit) glide_left_s_ = kGlideS;
  const double elapsed_s = static_cast<double>(ctx.rt.frame_elapsed_us()) / 1e6;
  // Runs with the setting off too, so that the shown hue is current when it is turned on.
  const double shown = glided_hue(ctx.g.hue, elapsed_s);
  const Rgb colour =
      hsv_colour(ctx.ajustes.ajustes().reducir_destellos ? shown : ctx.g.hue, kSaturation, kValue);
  tint = colour;
  ctx.rt.set_background(colour);
}

double Fondo_Colores::glided_hue(double hue, double elapsed_s) {
  // The colour's place on the circle, as the HSV colour takes it; the glide goes the short way.
  constexpr double kCircle = 255;
  // The global hue may pass 255: 300 becomes 44.
  const double target = std::fmod(std::fmod(hue, 256.0), kCircle);
  // The gap lies within -127.5 to 127.5: from 250 to 10 it is 15, not -240.
  const double gap = std::remainder(target - shown_hue_, kCircle);
  if (glide_left_s_ > 0) {
    // With 1/3 s left, a frame of 1/60 s closes a twentieth of the gap; the last frame closes it
    // all.
    shown_hue_ += gap * std::min(1.0, elapsed_s / glide_left_s_);
    glide_left_s_ -= elapsed_s;
  } else {
    shown_hue_ = target;
  }
  shown_hue_ = std::fmod(shown_hue_ + kCircle, kCircle);
  return shown_hue_;
}

}  // namespace trastes
