// The hit target plates: a dark rounded plate with a ring and a button in the lane's colour.
#include <algorithm>
#include <cmath>

#include "content/image.h"
#include "content/noise.h"
#include "content/random.h"
#include "content/texture_painters.h"

namespace trastes::painters {
namespace {

constexpr int kSize = 128;

Colour lane_colour(int lane) {
  switch (lane) {
    case 1:
      return rgb8(255, 0, 0);
    case 2:
      return rgb8(255, 0, 255);
    default:
      return rgb8(255, 255, 0);
  }
}

// Signed distance (in plate units, the plate spanning -1 to 1) to a rounded square.
double rounded_square(double x, double y, double half_size, double radius) {
  const double qx = std::fabs(x) - half_size + radius;
  const double qy = std::fabs(y) - half_size + radius;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

Image target_plate(int lane, bool pressed) {
  Image image(kSize, kSize, {0, 0, 0, 0});
  const Colour colour = lane_colour(lane);
  const Colour white{1, 1, 1, 1};
  const double pixel_size = 2.0 / kSize;
  image.paint([&](int px, int py, Colour& pixel) {
    const double x = (px + 0.5) * pixel_size - 1.0;
    const double y = (py + 0.5) * pixel_size - 1.0;
    const double edge = rounded_square(x, y, 0.97, 0.3);
    const double coverage = std::clamp(0.5 - edge / pixel_size, 0.0, 1.0);
    if (coverage <= 0.0) return;
    const double r = std::hypot(x, y);
    const double light = -(x + y) * 0.7071;  // towards the top left

    // The plate: gunmetal, brushed, lighter towards the light, with a bevelled rim.
    const double brushed = fractal_noise(x * 3.0, y * 40.0, 5.0 + lane, 3);
    Colour c = scaled(rgb8(46, 50, 58), 1.0 + 0.25 * light + 0.08 * brushed);
    const double rim = smoothstep(-0.09, -0.02, edge);
    c = added(c, white, rim * (0.22 * light + 0.05));
    c = scaled(c, 1.0 - 0.35 * smoothstep(-0.03, 0.0, edge));

    // Four screws in the corners.
    const double sx = std::fabs(x) - 0.76, sy = std::fabs(y) - 0.76;
    const double screw_r = std::hypot(sx, sy);
    if (screw_r < 0.075) {
      const double dome = 0.55 + 0.6 * (-(sx + sy)) / 0.1;
      c = mix(c, scaled(rgb8(150, 156, 166), dome), smoothstep(0.075, 0.055, screw_r));
      if (std::fabs(sx - sy) < 0.012 && screw_r < 0.05) c = scaled(c, 0.4);
    }

    // A glow around the ring when pressed, spilling over the plate.
    if (pressed) c = added(c, colour, 0.55 * std::exp(-std::pow((r - 0.8) / 0.16, 2.0)));

    // The ring: a polished band in the lane colour, shaded like a torus.
    const double ring_mid = 0.71, ring_half = 0.1;
    const double ring_t = (r - ring_mid) / ring_half;
    if (std::fabs(ring_t) < 1.25) {
      const double tube = std::sqrt(std::max(0.0, 1.0 - std::min(1.0, ring_t * ring_t)));
      const double facing = light / std::max(r, 1e-6) * ring_t;  // the lit side of the tube
      Colour ring = scaled(colour, (pressed ? 0.75 : 0.5) + 0.45 * tube + 0.25 * facing);
      ring = added(ring, white, 0.45 * std::exp(-std::pow((facing - 0.55) / 0.2, 2.0)) * tube);
      c = mix(scaled(c, 0.45), ring, smoothstep(1.2, 0.95, std::fabs(ring_t)));
    }

    // The button: a dome, dark glass when idle, lit from within when pressed.
    const double button_r = 0.5;
    if (r < button_r + 0.04) {
      const double dome = std::sqrt(std::max(0.0, 1.0 - std::pow(r / button_r, 2.0)));
      Colour button;
      if (pressed) {
        button = added(scaled(colour, 0.85 + 0.3 * dome), white, 0.55 * std::pow(dome, 3.0));
      } else {
        button = scaled(colour, 0.18 + 0.25 * dome + 0.1 * light);
      }
      const double hx = x + 0.17, hy = y + 0.2;  // the window's reflection on the glass
      const double spot = std::exp(-(hx * hx + hy * hy * 2.2) / 0.012);
      button = added(button, white, (pressed ? 0.35 : 0.6) * spot);
      const double bezel = smoothstep(button_r - 0.05, button_r, r);
      button = mix(button, scaled(rgb8(20, 22, 26), 1.0), bezel);
      c = mix(c, button, smoothstep(button_r + 0.04, button_r + 0.01, r));
    }
    pixel = {c.r, c.g, c.b, coverage};
  });
  return image;
}

}  // namespace trastes::painters
