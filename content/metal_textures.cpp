// Brushed and polished metal: the side rails and the fret bars.
#include <cmath>

#include "content/image.h"
#include "content/noise.h"
#include "content/random.h"
#include "content/texture_painters.h"

namespace trastes::painters {
namespace {

// Light on a rounded bar across its width: dark edges, a broad sheen and a sharp highlight
// a little off centre, as a polished cylinder under a light from the top left.
double bar_shading(double across) {
  const double rounded = std::sqrt(std::max(0.0, 1.0 - across * across));
  const double sheen = std::exp(-std::pow((across + 0.3) / 0.35, 2.0));
  const double highlight = std::exp(-std::pow((across + 0.42) / 0.08, 2.0));
  return 0.35 + 0.45 * rounded + 0.25 * sheen + 0.6 * highlight;
}

}  // namespace

Image side_rail() {
  Image image(64, 1024);
  const Colour steel = rgb8(196, 202, 210);
  image.paint([&](int x, int y, Colour& pixel) {
    const double across = (x + 0.5) / 32.0 - 1.0;
    // Brushing runs along the rail: long streaks, narrow across.
    const double streaks =
        0.5 * fractal_noise(x * 0.7, y * 0.004, 3.0, 3) + 0.5 * (hash_unit(x, y / 37, 11) - 0.5);
    double shade = bar_shading(across) * (1.0 + 0.09 * streaks);
    shade += 0.05 * (hash_unit(x, y, 12) - 0.5);
    pixel = scaled(steel, shade);

    // A screw every 256 px, countersunk with a slot.
    const double sy = std::fmod(y + 128.0, 256.0) - 128.0;
    const double sx = x + 0.5 - 32.0;
    const double r = std::hypot(sx, sy);
    if (r < 13.0) {
      const double rim = smoothstep(13.0, 11.0, r);
      const double dome = 0.6 + 0.5 * (-(sx + sy) / 18.0) * smoothstep(11.0, 0.0, r);
      Colour screw = scaled(rgb8(170, 174, 182), dome);
      if (std::fabs(sx - sy) < 1.6 && r < 9.0) screw = scaled(screw, 0.35);  // the slot
      pixel = mix(scaled(pixel, 0.55), screw, rim);
    }
  });
  return image;
}

Image fret_bar() {
  Image image(512, 32);
  const Colour nickel = rgb8(226, 222, 210);
  image.paint([&](int x, int y, Colour& pixel) {
    const double across = (y + 0.5) / 16.0 - 1.0;
    const double streaks = fractal_noise(x * 0.01, y * 0.8, 7.0, 3);
    double shade = bar_shading(across) * (1.0 + 0.06 * streaks);
    shade += 0.04 * (hash_unit(x, y, 21) - 0.5);
    pixel = scaled(nickel, shade);
    // The ends of the wire are filed round.
    const double end = std::min(x + 0.5, 512 - x - 0.5);
    pixel = scaled(pixel, 0.55 + 0.45 * smoothstep(0.0, 10.0, end));
  });
  return image;
}

}  // namespace trastes::painters
