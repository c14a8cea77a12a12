#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace trastes {

/// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Colour {
  double r = 0.0;  ///< red
  double g = 0.0;  ///< green
  double b = 0.0;  ///< blue
  double a = 1.0;  ///< opacity
};

/// The colour of 8-bit channels, opaque.
constexpr Colour rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

/// Linear blend from a (t = 0) to b (t = 1), alpha included.
inline Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

/// The colour scaled in brightness by `k` (alpha kept).
inline Colour scaled(const Colour& c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// The colour with light `amount` of `light` added (alpha kept).
inline Colour added(const Colour& c, const Colour& light, double amount) {
  return {c.r + light.r * amount, c.g + light.g * amount, c.b + light.b * amount, c.a};
}

/// Hermite step from 0 at `edge0` to 1 at `edge1`.
inline double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

/// An RGBA picture painted in floating point, written out as 8-bit PNG.
class Image {
 public:
  /// A picture of `width` × `height` pixels, all `fill`.
  Image(int width, int height, Colour fill = {});

  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }

  /// The pixel at column x, row y (row 0 at the top).
  Colour& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  /// The pixel at column x, row y (row 0 at the top).
  const Colour& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  /// Calls paint(x, y, pixel) for every pixel, row by row.
  template <typename Paint>
  void paint(Paint&& paint) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) paint(x, y, at(x, y));
    }
  }

  /// The pixels as 8-bit RGBA rows, each channel clamped to 0 to 1 and rounded.
  std::vector<unsigned char> rgba8() const;

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

/// Writes `image` as a PNG file; throws std::runtime_error on failure.
void write_png(const std::filesystem::path& path, const Image& image);

/// Writes `width` x `height` pixels of 8-bit RGBA (`rgba`, top row first) as a PNG file; throws
/// std::runtime_error on failure.
void write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<unsigned char>& rgba);

}  // namespace trastes
