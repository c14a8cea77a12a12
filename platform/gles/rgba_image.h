#pragma once

#include <cstdint>
#include <vector>

namespace trastes {

/// An image decoded to RGBA, top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace trastes
