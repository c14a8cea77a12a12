#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace trastes {

class Game;

/// Perfect play: the points at which touches must go down in the coming frame, lasting
/// `elapsed_us`, so that every note that will overlap its target after that frame's move and is
/// still judged is hit. Notes lying on one another share a point; at most four points.
std::vector<Point> autoplay_points(const Game& game, std::int64_t elapsed_us);

}  // namespace trastes
