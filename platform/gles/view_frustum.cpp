#include "platform/gles/view_frustum.h"

namespace trastes {

bool outside_view(const glm::mat4& clip_from_model, std::span<const glm::vec3> corners) {
  // In clip coordinates the view volume is -w <= x, y, z <= w: each plane is one inequality,
  // and a point behind the eye (w < 0) falls outside the near plane as it should. Each bit of a
  // corner's mask is one plane it lies outside of; what every corner shares survives the AND.
  unsigned shared = 0b111111;
  for (const glm::vec3& corner : corners) {
    const glm::vec4 c = clip_from_model * glm::vec4(corner, 1.0f);
    const unsigned outside = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) |
                             (c.y < -c.w ? 4u : 0u) | (c.y > c.w ? 8u : 0u) |
                             (c.z < -c.w ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
    shared &= outside;
    if (shared == 0) return false;
  }
  return true;
}

}  // namespace trastes
