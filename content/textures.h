#pragma once

#include <array>

#include "content/image.h"

namespace trastes {

/// The texture numbers that the build generates, in the order they are made.
inline constexpr std::array<int, 12> kTextureNumbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14};

/// Paints texture `number` (one of kTextureNumbers); std::out_of_range for any other.
Image paint_texture(int number);

}  // namespace trastes
