/*
 * Draws the hit count as whole-number text.
 */
#include "results/puntos.h"

#include <cmath>
#include <string>

#include "common/globals.h"
#include "engine/context.h"
#include "platform/renderer.h"

namespace trastes {

// For x = 100, a count of 7 starts at 170, 42 at 135 and 128 at 100; longer numbers also start at
// x.
double puntos_text_x(double x, double count) {
  if (count < 10) return x + 70;
  if (count < 100) return x + 35;
  return x;
}

void Puntos::on_draw(Context& ctx) {
  const double count = ctx.g.ContadorAciertos;
  ctx.draw.set_colour(kWhite);
  ctx.draw.set_font("font0");
  ctx.draw.draw_text(puntos_text_x(x, count), y,
                     std::to_string(static_cast<long long>(std::floor(std::abs(count)))));
}

}  // namespace trastes
