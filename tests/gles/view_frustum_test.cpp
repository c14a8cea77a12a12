// Which shapes the renderer may leave out: a convex shape is hidden only when all its corners lie
// beyond one and the same plane of the view volume.
#include "platform/gles/view_frustum.h"

#include <gtest/gtest.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace trastes {
namespace {

// An eye at the origin looking down -z, 90 degrees each way: at depth d (1 to 10) the view
// spans -d to d in x and in y.
glm::mat4 clip_from_scene() { return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 10.0f); }

const std::array<glm::vec3, 8> kCube = {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0),
                                        glm::vec3(1, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 1),
                                        glm::vec3(0, 1, 1), glm::vec3(1, 1, 1)};

// The unit cube stretched onto the box from `low` to `high`.
glm::mat4 box(glm::vec3 low, glm::vec3 high) {
  return glm::scale(glm::translate(glm::mat4(1.0f), low), high - low);
}

struct Case {
  std::string name;
  glm::mat4 model;
  bool hidden;
};

TEST(ViewFrustum, HidesOnlyWhatLiesBeyondOnePlane) {
  const Case cases[] = {
      {"inside", box({-0.5f, -0.5f, -3}, {0.5f, 0.5f, -2}), false},
      {"straddles left", box({-4, -0.5f, -3}, {-2, 0.5f, -2}), false},
      {"straddles right", box({2, -0.5f, -3}, {4, 0.5f, -2}), false},
      {"straddles bottom", box({-0.5f, -4, -3}, {0.5f, -2, -2}), false},
      {"straddles top", box({-0.5f, 2, -3}, {0.5f, 4, -2}), false},
      {"straddles near", box({-0.5f, -0.5f, -2}, {0.5f, 0.5f, -0.5f}), false},
      {"straddles near, reaching behind the eye", box({-0.5f, -0.5f, -2}, {0.5f, 0.5f, 5}), false},
      {"straddles far", box({-0.5f, -0.5f, -12}, {0.5f, 0.5f, -8}), false},
      {"beyond left", box({-9, -0.5f, -3}, {-4, 0.5f, -2}), true},
      {"beyond right", box({4, -0.5f, -3}, {9, 0.5f, -2}), true},
      {"beyond bottom", box({-0.5f, -9, -3}, {0.5f, -4, -2}), true},
      {"beyond top", box({-0.5f, 4, -3}, {0.5f, 9, -2}), true},
      {"before the near plane", box({-0.1f, -0.1f, -0.9f}, {0.1f, 0.1f, -0.5f}), true},
      {"behind the eye", box({-0.5f, -0.5f, 1}, {0.5f, 0.5f, 2}), true},
      {"behind the eye and wider than the view", box({-50, -50, 1}, {50, 50, 2}), true},
      {"beyond far", box({-0.5f, -0.5f, -20}, {0.5f, 0.5f, -12}), true},
      // Each corner lies beyond the left or the right plane, none inside: it covers the view.
      {"a wall across the whole view", box({-100, -100, -5}, {100, 100, -4}), false},
      // Its corners lie beyond the near or the far plane and beyond the sides.
      {"a box around the eye", box({-100, -100, -100}, {100, 100, 100}), false},
      // A long bar through the middle of the view at 45 degrees: one end lies behind the eye,
      // the other beyond the far plane.
      {"turned, from behind the eye to beyond far",
       glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, -5}), glm::radians(45.0f), {0, 1, 0}) *
           box({-0.5f, -0.5f, -8}, {0.5f, 0.5f, 8}),
       false},
      {"turned, beyond right",
       glm::rotate(glm::translate(glm::mat4(1.0f), {8, 0, -3}), glm::radians(30.0f), {0, 0, 1}) *
           box({-1, -1, -1}, {1, 1, 1}),
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outside_view(clip_from_scene() * c.model, kCube), c.hidden) << c.name;
  }
}

TEST(ViewFrustum, AQuadIsJudgedByItsOwnCorners) {
  // A slanted quad like the renderer's floor: (0,0,0), (1,0,0), (1,1,1), (0,1,1), stretched so
  // that both its edges lie below the view while a corner of the box around it does not.
  const std::array<glm::vec3, 4> quad = {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(1, 1, 1),
                                         glm::vec3(0, 1, 1)};
  const glm::mat4 below = box({-1, -6, -5}, {1, -1.5f, -1.2f});
  EXPECT_TRUE(outside_view(clip_from_scene() * below, quad));
  EXPECT_FALSE(outside_view(clip_from_scene() * below, kCube));
  // From behind the eye to well inside the view: its far edge is seen.
  const glm::mat4 into_view = box({-1, -1, 0.5f}, {1, 0, -5});
  EXPECT_FALSE(outside_view(clip_from_scene() * into_view, quad));
}

}  // namespace
}  // namespace trastes
