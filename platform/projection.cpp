#include "platform/projection.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace trastes {
namespace {

glm::dvec3 to_glm(Vec3 v) { return {v.x, v.y, v.z}; }

glm::dmat4 matrix(const CameraView& camera, double aspect, const Lens& lens) {
  const glm::dmat4 projection =
      glm::perspective(glm::radians(lens.vertical_fov_deg), aspect, lens.near_clip, lens.far_clip);
  // The plane's y grows down the display while the camera looks along it, so the view is
  // mirrored in x to keep +x on the right of the display.
  const glm::dmat4 view = glm::lookAt(to_glm(camera.eye), to_glm(camera.target), to_glm(camera.up));
  const glm::dmat4 mirror = glm::scale(glm::dmat4(1.0), glm::dvec3(-1.0, 1.0, 1.0));
  return projection * mirror * view;
}

}  // namespace

Viewport letterbox(DisplaySize size) {
  const double w = std::max(1, size.width_px);
  const double h = std::max(1, size.height_px);
  const double scale = std::min(w / kPlaneWidth, h / kPlaneHeight);
  const double vw = kPlaneWidth * scale;
  const double vh = kPlaneHeight * scale;
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

std::array<float, 16> view_projection(const CameraView& camera, double aspect, const Lens& lens) {
  const glm::mat4 m = glm::mat4(matrix(camera, aspect, lens));
  std::array<float, 16> out{};
  std::copy_n(glm::value_ptr(m), 16, out.begin());
  return out;
}

std::optional<std::array<double, 2>> project_to_display(const CameraView& camera, Vec3 p,
                                                        DisplaySize size, const Lens& lens) {
  const Viewport vp = letterbox(size);
  const glm::dvec4 clip = matrix(camera, vp.width / vp.height, lens) * glm::dvec4(to_glm(p), 1.0);
  if (clip.w <= 0) return std::nullopt;
  const double nx = clip.x / clip.w;
  const double ny = clip.y / clip.w;
  return std::array<double, 2>{vp.x + (nx + 1) / 2 * vp.width, vp.y + (1 - ny) / 2 * vp.height};
}

std::optional<std::array<double, 2>> cast_to_plane(const CameraView& camera, double px, double py,
                                                   DisplaySize size, const Lens& lens) {
  const Viewport vp = letterbox(size);
  const glm::dmat4 inverse = glm::inverse(matrix(camera, vp.width / vp.height, lens));
  const double nx = (px - vp.x) / vp.width * 2 - 1;
  const double ny = 1 - (py - vp.y) / vp.height * 2;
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

}  // namespace trastes
