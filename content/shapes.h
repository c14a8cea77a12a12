#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

// Signed distances to flat shapes: negative inside, positive outside, in the units of the
// coordinates given. The menu pictures are drawn from them, anti-aliased by coverage().
namespace trastes::shapes {

/// A point or direction on the picture plane.
struct Point {
  double x = 0.0;  ///< across, to the right
  double y = 0.0;  ///< down
};

/// The part of a pixel `pixel_size` wide that a shape at signed distance `d` covers, 0 to 1.
inline double coverage(double d, double pixel_size = 1.0) {
  return std::clamp(0.5 - d / pixel_size, 0.0, 1.0);
}

/// Distance to a circle of `radius` around `centre`.
inline double circle(Point p, Point centre, double radius) {
  return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

/// Distance to a capsule: the segment a to b thickened by `radius`, with round ends.
inline double capsule(Point p, Point a, Point b, double radius) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double length2 = vx * vx + vy * vy;
  const double t =
      length2 > 0.0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy) - radius;
}

/// Distance to a box of half-size hw × hh around `centre`, its corners rounded by `radius`.
inline double rounded_box(Point p, Point centre, double hw, double hh, double radius) {
  const double qx = std::fabs(p.x - centre.x) - hw + radius;
  const double qy = std::fabs(p.y - centre.y) - hh + radius;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
         radius;
}

/// Distance to the line of a circular arc around `centre` (no thickness), from angle `from`
/// turning clockwise on the picture (y down) through `sweep` radians; angle 0 points right.
inline double arc(Point p, Point centre, double radius, double from, double sweep) {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  const double turn = 2.0 * std::numbers::pi;
  const double along = std::fmod(std::fmod(std::atan2(dy, dx) - from, turn) + turn, turn);
  if (along <= sweep) return std::fabs(std::hypot(dx, dy) - radius);
  const double end = from + sweep;
  const double d0 = std::hypot(dx - radius * std::cos(from), dy - radius * std::sin(from));
  const double d1 = std::hypot(dx - radius * std::cos(end), dy - radius * std::sin(end));
  return std::min(d0, d1);
}

/// Distance to a closed polygon with the given corners (in either winding; may be concave).
inline double polygon(Point p, std::span<const Point> corners) {
  const std::size_t n = corners.size();
  double d2 = 1e300;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point a = corners[j], b = corners[i];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double wx = p.x - a.x, wy = p.y - a.y;
    const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    const double qx = wx - ex * t, qy = wy - ey * t;
    d2 = std::min(d2, qx * qx + qy * qy);
    // Crossings of a ray to the right tell inside from outside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * ex) inside = !inside;
  }
  return inside ? -std::sqrt(d2) : std::sqrt(d2);
}

/// A union of two shapes that blends them over `k` units, like soft putty.
inline double smooth_union(double a, double b, double k) {
  const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
  return b + (a - b) * h - k * h * (1.0 - h);
}

/// The point p turned by `angle` radians about `centre` (clockwise on the picture).
inline Point rotated(Point p, Point centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return {centre.x + c * dx - s * dy, centre.y + s * dx + c * dy};
}

}  // namespace trastes::shapes
