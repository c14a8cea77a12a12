#include "platform/projection.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace trastes {
namespace {

glm::dvec3 to_glm(Vec3 v) { return {v.x, v.y, v.z}; }

// The display's width and height in pixels, never less than one.
glm::dvec2 extent(DisplaySize size) {
  return {std::max(1, size.width_px), std::max(1, size.height_px)};
}

glm::dmat4 matrix(const CameraView& camera, DisplaySize size, const Lens& lens) {
  glm::dmat4 projection =
      glm::perspective(glm::radians(lens.vertical_fov_deg), kPlaneWidth / kPlaneHeight,
                       lens.near_clip, lens.far_clip);
  // The plane's view widened to the display: its rectangle keeps what it shows, and the display
  // beyond it shows what lies beyond. Scaling the rows alone leaves a display of the plane's
  // shape with exactly the plane's projection.
  const Viewport vp = letterbox(size);
  const double x_share = vp.width / extent(size).x;
  const double y_share = vp.height / extent(size).y;
  for (int column = 0; column < 4; ++column) {
    projection[column][0] *= x_share;
    projection[column][1] *= y_share;
  }
  // The plane's y grows down the display while the camera looks along it, so the view is
  // mirrored in x to keep +x on the right of the display.
  const glm::dmat4 view = glm::lookAt(to_glm(camera.eye), to_glm(camera.target), to_glm(camera.up));
  const glm::dmat4 mirror = glm::scale(glm::dmat4(1.0), glm::dvec3(-1.0, 1.0, 1.0));
  return projection * mirror * view;
}

}  // namespace

Viewport letterbox(DisplaySize size) {
  const double w = extent(size).x;
  const double h = extent(size).y;
  const double scale = std::min(w / kPlaneWidth, h / kPlaneHeight);
  const double vw = kPlaneWidth * scale;
  const double vh = kPlaneHeight * scale;
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

std::array<float, 16> view_projection(const CameraView& camera, DisplaySize size,
                                      const Lens& lens) {
  const glm::mat4 m = glm::mat4(matrix(camera, size, lens));
  std::array<float, 16> out{};
  std::copy_n(glm::value_ptr(m), 16, out.begin());
  return out;
}

std::optional<std::array<double, 2>> project_to_display(const CameraView& camera, Vec3 p,
                                                        DisplaySize size, const Lens& lens) {
  const glm::dvec4 clip = matrix(camera, size, lens) * glm::dvec4(to_glm(p), 1.0);
  if (clip.w <= 0) return std::nullopt;
  const double nx = clip.x / clip.w;
  const double ny = clip.y / clip.w;
  return std::array<double, 2>{(nx + 1) / 2 * extent(size).x, (1 - ny) / 2 * extent(size).y};
}

std::optional<std::array<double, 2>> cast_to_plane(const CameraView& camera, double px, double py,
                                                   DisplaySize size, const Lens& lens) {
  const glm::dmat4 inverse = glm::inverse(matrix(camera, size, lens));
  const double nx = px / extent(size).x * 2 - 1;
  const double ny = 1 - py / extent(size).y * 2;
  const glm::dvec4 near_h = inverse * glm::dvec4(nx, ny, -1, 1);
  const glm::dvec4 far_h = inverse * glm::dvec4(nx, ny, 1, 1);
  const glm::dvec3 a = glm::dvec3(near_h) / near_h.w;
  const glm::dvec3 b = glm::dvec3(far_h) / far_h.w;
  const glm::dvec3 dir = b - a;
  if (dir.z >= 0 && a.z >= 0) return std::nullopt;
  if (dir.z == 0) return std::nullopt;
  const double t = -a.z / dir.z;
  if (t < 0) return std::nullopt;
  const glm::dvec3 hit = a + dir * t;
  return std::array<double, 2>{hit.x, hit.y};
}

std::array<double, 2> display_to_flat_plane(double px, double py, DisplaySize size) {
  const Viewport vp = letterbox(size);
  return {(px - vp.x) / vp.width * kPlaneWidth, (py - vp.y) / vp.height * kPlaneHeight};
}

std::array<double, 2> flat_plane_to_display(double x, double y, DisplaySize size) {
  const Viewport vp = letterbox(size);
  return {vp.x + x / kPlaneWidth * vp.width, vp.y + y / kPlaneHeight * vp.height};
}

}  // namespace trastes
