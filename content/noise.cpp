#include "content/noise.h"

#include <stb/stb_perlin.h>

namespace trastes {

double perlin(double x, double y, double z, int wrap_x) {
  if (wrap_x > 0) {
    return stb_perlin_noise3_wrap_nonpow2(static_cast<float>(x), static_cast<float>(y),
                                          static_cast<float>(z), wrap_x, 0, 0, 0);
  }
  return stb_perlin_noise3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0,
                           0, 0);
}

double fractal_noise(double x, double y, double z, int octaves, int wrap_x) {
  double sum = 0.0, weight = 1.0, total = 0.0, frequency = 1.0;
  for (int octave = 0; octave < octaves; ++octave) {
    const int wrap = wrap_x > 0 ? wrap_x << octave : 0;
    // Each layer is shifted in z so that the layers do not line up at the origin.
    sum += weight * perlin(x * frequency, y * frequency, z + 17.31 * octave, wrap);
    total += weight;
    weight *= 0.5;
    frequency *= 2.0;
  }
  return sum / total * 1.6;
}

}  // namespace trastes
