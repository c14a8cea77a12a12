/*
 * Runs a lane's hit effect from one flag in the globals: LaneNote::hit sets it to 1, on_step
 * counts frames and clears it, and on_end_step and on_draw size and show the ring while it is 1.
 * The plate's texture follows presionado alone, so a press that hits nothing still shows.
 */
#include "play/cilindro.h"

#include "engine/context.h"
#include "platform/renderer.h"

namespace trastes {

HitTarget::HitTarget(const Lane& lane) : lane_(lane) { footprint = centred_square(kPieceSize); }

void HitTarget::on_create(Context&) {
  presionado = 0;
  conteo = 0;
  tamano = 45;
}

void HitTarget::on_step(Context& ctx) {
  int& flag = ctx.g.*lane_.effect;
  if (flag != 1) return;
  // A second hit while the flag is still 1 restarts neither the count nor the ring.
  conteo += 1;
  if (conteo == 5) {
    flag = 0;
    conteo = 0;
  }
}

void HitTarget::on_end_step(Context& ctx) {
  // After the notes' steps, which start the ring: it widens at each frame that shows it.
  if (ctx.g.*lane_.effect == 1) {
    tamano += 5;
  } else {
    // The next ring therefore starts from 45 and measures 50 after its first end step.
    tamano = 45;
  }
}

void HitTarget::on_press(Context&) { presionado = 1; }

void HitTarget::on_release(Context&) { presionado = 0; }

void HitTarget::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.set_alpha(1);
  d.set_alpha_test(true);
  d.transform_reset();
  d.set_colour({207, 216, 220});
  d.transform_translate(x, y, 0);
  d.draw_box({-45, -45, 15.5}, {45, 45, 16},
             presionado == 0 ? lane_.unpressed_texture : lane_.pressed_texture, 1, 1);
  d.transform_reset();

  if (ctx.g.*lane_.effect == 1) {
    d.set_colour(lane_.ring_colour);
    const double cx = lane_.x();
    d.draw_cylinder({cx - tamano, kHitLineY - tamano, 0}, {cx + tamano, kHitLineY + tamano, 15},
                    kNoTexture, 1, 1, 24);
  }
}

}  // namespace trastes
