#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/colour.h"

namespace trastes::testing {

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};

/// A 2 × 2 RGBA image, red and green over blue and yellow: where each corner of a stretched
/// image lands shows at a glance.
inline const std::vector<std::uint8_t> kFourColourImage{255, 0, 0,   255, 0,   255, 0, 255,
                                                        0,   0, 255, 255, 255, 255, 0, 255};

/// One pixel of a frame read back.
struct Pixel {
  int r = 0, g = 0, b = 0;
  double luminance() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
  bool is(Rgb c, int tolerance = 3) const {
    return std::abs(r - c.r) <= tolerance && std::abs(g - c.g) <= tolerance &&
           std::abs(b - c.b) <= tolerance;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

}  // namespace trastes::testing
