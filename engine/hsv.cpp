#include "engine/hsv.h"

#include <algorithm>
#include <cmath>

namespace trastes {
namespace {

std::uint8_t channel(double unit) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

}  // namespace

Rgb hsv_colour(double hue, double saturation, double value) {
  // Hue 255 is the whole circle, red again, so the scale runs 0 to 255 like the other two; only
  // a hue beyond it wraps round, so that a hue that keeps rising keeps cycling.
  double h = hue;
  if (h > 255 || h < 0) h = std::fmod(hue, 256.0);
  if (h < 0) h += 256.0;
  const double s = std::clamp(saturation / 255, 0.0, 1.0);
  const double v = std::clamp(value / 255, 0.0, 1.0);
  const double sector = h / 255.0 * 6.0;
  const int i = static_cast<int>(sector) % 6;
  const double f = sector - std::floor(sector);
  const double p = v * (1 - s);
  const double q = v * (1 - s * f);
  const double t = v * (1 - s * (1 - f));
  double r = v, g = t, b = p;
  switch (i) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
  return {channel(r), channel(g), channel(b)};
}

}  // namespace trastes
