#pragma once

#include "engine/object.h"

namespace trastes {

/// A point of a screen's plane.
struct Point {
  double x = 0;
  double y = 0;
};

/// A box in the plane: left <= x < right, top <= y < bottom.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

/// Where an object's footprint lies in the plane, mirrored when its x scale is negative.
inline Box world_box(const Object& object) {
  const Footprint& f = *object.footprint;
  if (object.x_scale < 0) {
    return {object.x - f.right, object.y + f.top, object.x - f.left, object.y + f.bottom};
  }
  return {object.x + f.left, object.y + f.top, object.x + f.right, object.y + f.bottom};
}

/// Two boxes overlap when they share some area; touching edges do not count.
inline bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool contains(const Box& box, Point p) {
  return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

}  // namespace trastes
