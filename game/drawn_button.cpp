/*
 * Gives the settings controls their common box and label. The footprint set in the constructor is
 * the single source of the box's geometry: the corners, the fill, the rim and the label position
 * all derive from it.
 */
#include "game/drawn_button.h"

#include "engine/context.h"
#include "platform/renderer.h"

namespace trastes {
namespace {

constexpr Rgb kFace{20, 24, 40};
constexpr Rgb kLitFace{40, 170, 90};

}  // namespace

DrawnButton::DrawnButton(double width, double height) {
  // Offsets from the object's position: 320 by 100 spans -160 to 160 and -50 to 50.
  footprint = Footprint{-width / 2, -height / 2, width / 2, height / 2};
}

double DrawnButton::left() const { return x + footprint->left; }
double DrawnButton::top() const { return y + footprint->top; }

void DrawnButton::draw_box(Context& ctx, bool lit) const {
  Renderer& d = ctx.draw;
  const double right = x + footprint->right, bottom = y + footprint->bottom;
  d.set_colour(lit ? kLitFace : kFace);
  d.set_alpha(0.75);
  d.draw_rectangle(left(), top(), right, bottom, false);
  // Opacity stays set on the renderer, so it is restored before the rim is drawn.
  d.set_alpha(1);
  d.set_colour(kWhite);
  d.draw_rectangle(left(), top(), right, bottom, true);
}

void DrawnButton::draw_label(Context& ctx, double dx, double dy, std::string_view text) const {
  ctx.draw.set_colour(kWhite);
  ctx.draw.set_font("font0");
  ctx.draw.draw_text(left() + dx, top() + dy, text);
}

}  // namespace trastes
