#pragma once

#include "platform/input.h"

namespace trastes {

/// `input` with each lane key's touch (TouchSpace::kLaneTarget) put on the plane at its lane's
/// target, where the lane meets the hit line. The backends only say which lane a key plays: where
/// the lanes are is the game's to know. A lane number other than 0, 1 or 2 is left as it came,
/// and the engine then takes it for no touch.
InputFrame place_lane_targets(InputFrame input);

}  // namespace trastes
