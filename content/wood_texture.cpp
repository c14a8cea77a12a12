// The neck: dark, oiled wood whose grain runs along the neck.
#include <cmath>
#include <numbers>

#include "content/image.h"
#include "content/noise.h"
#include "content/random.h"
#include "content/texture_painters.h"

namespace trastes::painters {

Image neck_wood() {
  constexpr int kWidth = 512;    // around the neck; seamless from the right edge to the left
  constexpr int kHeight = 1024;  // along the neck
  constexpr int kGrainLines = 26;
  Image image(kWidth, kHeight);
  const Colour light = rgb8(150, 82, 44);
  const Colour mid = rgb8(104, 50, 24);
  const Colour dark = rgb8(44, 19, 9);
  image.paint([&](int x, int y, Colour& pixel) {
    const double u = static_cast<double>(x) / kWidth;
    const double v = static_cast<double>(y) / kHeight;
    // Every noise term below repeats once around the neck (its wrap is its x scale).
    // Broad streaks of lighter and darker wood.
    const double streak = fractal_noise(u * 6.0, v * 0.7, 1.0, 3, 6);
    Colour c = mix(mid, light, smoothstep(-0.5, 0.7, streak));
    // Growth rings cut lengthwise: lines bent by slow noise, some bold, some faint.
    const double warp = fractal_noise(u * 4.0, v * 3.0, 2.0, 3, 4) * 1.8 +
                        fractal_noise(u * 12.0, v * 1.2, 3.0, 2, 12) * 0.35;
    const double ring = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * (u * kGrainLines + warp));
    const double strength = smoothstep(-0.4, 0.5, fractal_noise(u * 10.0, v * 0.8, 4.0, 2, 10));
    c = mix(c, dark, (0.25 + 0.6 * strength) * smoothstep(0.62, 0.97, ring));
    // Fine fibres along the grain.
    const double fibre = fractal_noise(u * 192.0, v * 5.0, 5.0, 1, 192);
    c = scaled(c, 1.0 + 0.1 * fibre);
    // Pores: short dark dashes along the grain.
    if (hash_unit(x, y / 9, 41) < 0.008) c = scaled(c, 0.78);
    // Figure: a faint shimmer across the grain, as in quarter-sawn wood.
    const double figure = std::sin(v * 140.0 + 5.0 * fractal_noise(u * 8.0, v * 4.0, 6.0, 2, 8));
    pixel = scaled(c, 1.0 + 0.045 * figure);
  });
  return image;
}

}  // namespace trastes::painters
