/*
 * Draws the fixed and moving scenery of the game screen. Limite, Line2 and trasto are drawn around
 * their own x and y, while mastil, Panel and Fondo_Imagen use fixed coordinates, so moving those
 * objects does not move their pictures. The draw methods reset the transform before and after
 * their work, because the renderer's state is shared between objects.
 */
#include "play/scenery.h"

#include "engine/context.h"
#include "platform/projection.h"
#include "platform/renderer.h"

namespace trastes {
namespace {

constexpr double kTilt = 45;     // the tilted frame faces the camera
constexpr double kUpright = 90;  // the upright frame stands the neck's cylinder along y

}  // namespace

void Limite::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.set_colour({64, 64, 64});
  d.transform_translate(x, y, 0);
  d.draw_box({-10, -380, 0}, {10, 800, 0}, 0, 1, 1);
  d.transform_reset();
}

// These bounds equal the x and y extents of the box in on_draw; change both together, or notes
// appear away from the line.
Line2::Line2() { footprint = Footprint{-2, -400, 2, 680}; }

void Line2::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.set_colour(kWhite);
  d.transform_translate(x, y, 0);
  d.draw_box({-2, -400, 0}, {2, 680, 0.5}, kNoTexture, 1, 1);
  d.transform_reset();
}

void mastil::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.transform_rotate_x(kUpright);
  d.set_colour(kWhite);
  d.draw_cylinder({-20, 1, 800}, {500, 60, -400}, 8, 1, 1, 24);
  d.transform_reset();
  d.set_alpha(1);
}

// With Start3d sending a bar every 90 frames, neighbouring bars stay 12 × 90 = 1080 units apart.
void trasto::on_create(Context&) { vertical_speed = 12; }

void trasto::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.set_alpha(1);
  d.set_colour({207, 216, 220});
  d.transform_translate(x, y, 0);
  d.draw_box({-230, 0, 0}, {230, 15, 2}, 7, 1, 1);
  d.transform_reset();
}

void Panel::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.set_alpha(1);
  d.set_alpha_test(true);
  d.transform_rotate_x(kTilt);
  d.set_colour(kWhite);
  d.draw_floor({-450, -1000, -296}, {kPlaneWidth + 450, -550, -299}, 9, 1, 1);
  d.transform_reset();
}

void Fondo_Imagen::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.transform_reset();
  d.set_alpha(0.8);
  d.set_alpha_test(true);
  d.transform_rotate_x(kTilt);
  d.set_colour(kWhite);
  d.draw_floor({-450, -1250, -298}, {kPlaneWidth + 450, kPlaneHeight + 150, -300}, 14, 1, 1);
  // Restores full opacity, so the 0.8 does not carry over to later drawing.
  d.set_alpha(1);
  d.transform_reset();
}

void tiempo::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.set_colour(kWhite);
  d.transform_reset();
  d.transform_rotate_x(kTilt);
  d.set_font("font0");
  d.draw_text(x, -425, "1:25");
  // Panel and Fondo_Imagen leave the alpha test on; this turns it off.
  d.set_alpha_test(false);
  d.set_alpha(1);
  d.transform_reset();
}

}  // namespace trastes
