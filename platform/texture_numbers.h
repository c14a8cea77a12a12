#pragma once

#include <array>

namespace trastes {

/// The scene's textures the game cannot start without, textures/N.png for each N here: the build
/// paints every one of them, the start-up check asks for every one, and the renderer loads every
/// one.
inline constexpr std::array kRequiredTextures = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14};

}  // namespace trastes
