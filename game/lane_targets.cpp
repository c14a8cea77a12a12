#include "game/lane_targets.h"

#include <cstddef>
#include <iterator>
#include <optional>

#include "common/lane_layout.h"

namespace trastes {
namespace {

// The lane (0 to 2) that a lane key's touch names, if it is one and names a lane.
std::optional<std::size_t> named_lane(const TouchChange& change) {
  if (change.space != TouchSpace::kLaneTarget) return std::nullopt;
  for (std::size_t lane = 0; lane < std::size(kLaneX); ++lane) {
    if (change.x == static_cast<double>(lane)) return lane;
  }
  return std::nullopt;
}

}  // namespace

InputFrame place_lane_targets(InputFrame input) {
  for (TouchChange& change : input.touches) {
    if (const auto lane = named_lane(change)) {
      change.x = kLaneX[*lane];
      change.y = kHitLineY;
      change.space = TouchSpace::kScenePlane;
    }
  }
  return input;
}

}  // namespace trastes
