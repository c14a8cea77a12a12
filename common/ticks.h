#pragma once

#include <cstdint>

namespace trastes {

/// How many of the game's ticks, at `desired_fps` a second, pass in `elapsed_us` microseconds.
/// The camera counts each frame's ticks with it and the notes fall by that count; autoplay
/// predicts the notes with the very same product, so its predicted places are exact.
constexpr double ticks_in(double desired_fps, std::int64_t elapsed_us) {
  return desired_fps / 1000000.0 * static_cast<double>(elapsed_us);
}

}  // namespace trastes
