// The progress display: the panel behind it and the strip that frames the bars.
#include <algorithm>
#include <cmath>

#include "content/image.h"
#include "content/noise.h"
#include "content/random.h"
#include "content/texture_painters.h"

namespace trastes::painters {
namespace {

// The strip spans x -200 to 680 and y 100 units; the bars show from x -192 to 678 and 2
// units inside its top and bottom. At 2 pixels a unit:
constexpr int kStripWidth = 1760;
constexpr int kStripHeight = 200;
constexpr int kWindowLeft = 16;
constexpr int kWindowRight = 1756;  // exclusive
constexpr int kWindowTop = 4;
constexpr int kWindowBottom = 196;  // exclusive

Colour lane_colour(int lane) {
  return lane == 1 ? rgb8(255, 0, 0) : lane == 2 ? rgb8(255, 0, 255) : rgb8(255, 255, 0);
}

// A chrome band: the shade across it, `t` from 0 (outer edge) to 1 (inner edge).
double chrome(double t) {
  return 0.55 + 0.35 * std::sin(t * 3.1) + 0.5 * std::exp(-std::pow((t - 0.3) / 0.12, 2.0));
}

// A round knob seen from the front, lit from the top left.
Colour knob(double dx, double dy, double radius, const Colour& under) {
  const double r = std::hypot(dx, dy);
  if (r > radius + 1.0) return under;
  const double cover = std::clamp(radius + 0.5 - r, 0.0, 1.0);
  const double light = -(dx + dy) / (radius * 1.41);
  Colour c = scaled(rgb8(28, 28, 30), 1.0 + 0.6 * light);
  if (r < radius * 0.55) c = scaled(rgb8(200, 200, 196), 0.8 + 0.35 * light);  // the cap
  // The pointer, at about two o'clock.
  const double along = dx * 0.5 - dy * 0.866;
  const double aside = dx * 0.866 + dy * 0.5;
  if (along > radius * 0.2 && along < radius * 0.95 && std::fabs(aside) < 1.6) {
    c = rgb8(235, 235, 225);
  }
  return mix(under, c, cover);
}

}  // namespace

Image progress_panel() {
  constexpr int kWidth = 1024, kHeight = 336;
  Image image(kWidth, kHeight);
  const Colour tolex = rgb8(22, 20, 22);
  const Colour plate = rgb8(176, 170, 154);
  const Colour screen = rgb8(196, 222, 232);
  image.paint([&](int x, int y, Colour& pixel) {
    const double edge = std::min({x + 0.5, kWidth - x - 0.5, y + 0.5, kHeight - y - 0.5});
    const double u = (x + 0.5) / kWidth, v = (y + 0.5) / kHeight;
    Colour c;
    if (edge < 22.0) {
      // Tolex: a pebbled black covering.
      const double grain = fractal_noise(x * 0.35, y * 0.35, 9.0, 3);
      c = scaled(tolex, 1.0 + 0.35 * grain);
    } else if (edge < 28.0) {
      c = scaled(rgb8(190, 194, 200), chrome((edge - 22.0) / 6.0));
    } else {
      // A brushed face plate, darker towards its edges.
      const double brushed = fractal_noise(x * 0.004, y * 0.9, 10.0, 3);
      const double vignette = 1.0 - 0.35 * std::pow(std::fabs(v - 0.5) * 2.0, 2.0) -
                              0.25 * std::pow(std::fabs(u - 0.5) * 2.0, 3.0);
      c = scaled(plate, vignette * (1.0 + 0.07 * brushed));
      // The lit display where the bars run, sunk into the plate.
      const double sx = std::fabs(u - 0.5) * kWidth - 0.34 * kWidth;
      const double sy = std::fabs(v - 0.5) * kHeight - 0.3 * kHeight;
      const double outside = std::max(sx, sy);
      if (outside < 0.0) {
        const double glow = 1.0 - 0.25 * std::pow(std::fabs(v - 0.5) / 0.3, 2.0);
        const double scan = 0.97 + 0.03 * std::sin(y * 1.6);
        c = scaled(screen, glow * scan * (0.75 + 0.25 * smoothstep(0.0, 10.0, -outside)));
      } else if (outside < 4.0) {
        c = scaled(c, 0.45 + 0.1 * outside);  // the recess's edge
      }
      // Two pairs of knobs on each side of the display.
      for (const double kx : {0.075, 0.925}) {
        for (const double ky : {0.33, 0.67}) {
          c = knob(x + 0.5 - kx * kWidth, y + 0.5 - ky * kHeight, 20.0, c);
        }
      }
      // A red pilot light.
      const double pilot = std::hypot(x + 0.5 - 0.925 * kWidth, y + 0.5 - 0.12 * kHeight);
      c = added(c, rgb8(255, 40, 20), 1.2 * std::exp(-pilot * pilot / 30.0));
    }
    pixel = c;
  });
  return image;
}

Image progress_strip() {
  Image image(kStripWidth, kStripHeight, {0, 0, 0, 0});
  image.paint([&](int x, int y, Colour& pixel) {
    const bool in_window =
        x >= kWindowLeft && x < kWindowRight && y >= kWindowTop && y < kWindowBottom;
    if (in_window) return;  // clear: the bars behind show through
    // How deep into the frame from its outer edge, 0 to 1, on the nearest side.
    const double top = y < kWindowTop ? (y + 0.5) / kWindowTop : 2.0;
    const double bottom =
        y >= kWindowBottom ? (kStripHeight - y - 0.5) / (kStripHeight - kWindowBottom) : 2.0;
    const double left = x < kWindowLeft ? (x + 0.5) / kWindowLeft : 2.0;
    const double right =
        x >= kWindowRight ? (kStripWidth - x - 0.5) / (kStripWidth - kWindowRight) : 2.0;
    const double depth = std::min({top, bottom, left, right});
    const double streak = 0.05 * fractal_noise(x * 0.01, y * 0.5, 12.0, 2);
    Colour c = scaled(rgb8(200, 204, 212), chrome(std::min(depth, 1.0)) + streak);
    // The left cap carries one light per lane.
    if (x < kWindowLeft) {
      for (int lane = 1; lane <= 3; ++lane) {
        const double ly = kStripHeight * lane / 4.0;
        const double r = std::hypot(x + 0.5 - kWindowLeft / 2.0, y + 0.5 - ly);
        const Colour led = lane_colour(lane);
        c = mix(c, scaled(led, 0.7), smoothstep(5.5, 4.5, r));
        c = added(c, led, 0.5 * std::exp(-r * r / 40.0));
        c = added(
            c, {1, 1, 1, 1},
            0.5 * std::exp(-(std::pow(x + 1.5 - kWindowLeft / 2.0, 2) + std::pow(y + 1.5 - ly, 2)) /
                           2.0));
      }
    }
    pixel = {c.r, c.g, c.b, 1.0};
  });
  return image;
}

}  // namespace trastes::painters
