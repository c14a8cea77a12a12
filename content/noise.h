#pragma once

namespace trastes {

/// Perlin noise at (x, y, z), about -1 to 1, repeating every `wrap_x` units of x when above 0.
double perlin(double x, double y, double z, int wrap_x = 0);

/// Fractal noise: `octaves` layers of Perlin noise, each at twice the frequency and half the
/// weight of the one before; about -1 to 1; repeats every `wrap_x` units of x when above 0.
double fractal_noise(double x, double y, double z, int octaves, int wrap_x = 0);

}  // namespace trastes
