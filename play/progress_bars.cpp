/*
 * Draws the progress strip and its two bars as floor quads in one tilted frame. Their heights set
 * the layers: strip at -292, green at -294, black at -295. Each object resets the transform before
 * and after, so the tilt does not reach what is drawn next.
 */
#include "play/progress_bars.h"

#include "common/globals.h"
#include "engine/context.h"
#include "platform/projection.h"
#include "platform/renderer.h"

namespace trastes {
namespace {

constexpr double kTilt = 45;

// Draws one floor quad of the display in the tilted frame that faces the camera.
void draw_tilted(Renderer& d, Rgb colour, Vec3 a, Vec3 b, int texture) {
  d.set_colour(colour);
  d.draw_floor(a, b, texture, 1, 1);
}

}  // namespace

void bar::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.transform_rotate_x(kTilt);
  d.set_alpha(1);
  d.set_alpha_test(true);
  draw_tilted(d, kWhite, {-200, -750, -292}, {kPlaneWidth + 200, -650, -292}, 10);
  d.set_alpha(1);
  d.transform_reset();
}

void bar2::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.transform_rotate_x(kTilt);
  draw_tilted(d, kBlack, {kBarStart, -748, -295}, {ctx.g.Avance, -652, -295}, kNoTexture);
  d.transform_reset();
}

void BarAcierto::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.transform_rotate_x(kTilt);
  // A hit adds the same amount to both bars and a passed note only to the black one, so the black
  // that shows beyond the green stands for notes not hit.
  draw_tilted(d, {0, 128, 0}, {kBarStart, -748, -294}, {ctx.g.AvanceAcierto, -652, -294},
              kNoTexture);
  d.transform_reset();
}

}  // namespace trastes
