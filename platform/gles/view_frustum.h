#pragma once

#include <glm/glm.hpp>
#include <span>

namespace trastes {

/// True when a convex shape cannot show: each of its `corners` (model coordinates; one at least)
/// lies outside one and the same of the six planes of the view volume that `clip_from_model`
/// maps onto the clip cube, the near plane included. A shape whose corners lie outside different
/// planes, as one that covers the whole view does, is never reported hidden.
bool outside_view(const glm::mat4& clip_from_model, std::span<const glm::vec3> corners);

}  // namespace trastes
