/*
 * Stands between the game's drawing code and the backend's renderer. The calls that switch 3D,
 * perspective or the camera also leave a copy of that state here, while the rest go straight
 * through with their arguments unchanged. Touch mapping first asks perspective_view(), which
 * combines the three flags, and then reads camera(). The flags know only the calls made through
 * this object, so 3D state set directly on the backend goes unnoticed.
 */
#pragma once

#include "platform/projection.h"
#include "platform/renderer.h"

namespace trastes {

/// The renderer the game draws through. It passes every call on to the backend's renderer and
/// remembers what the engine needs to map touches: whether 3D drawing is on and the camera.
class Drawing final : public Renderer {
 public:
  explicit Drawing(Renderer& backend) : backend_(backend) {}

  /// True while 3D drawing with perspective is on and a camera has been set.
  bool perspective_view() const { return in_3d_ && perspective_ && has_camera_; }
  // Holds a value-initialised view until the first set_camera(), so it means something only once a
  // camera has been set.
  const CameraView& camera() const { return camera_; }
  // Ignores the projection: it can be true while perspective_view() is false.
  bool in_3d() const { return in_3d_; }

  void begin_frame(Rgb background) override { backend_.begin_frame(background); }
  void end_frame() override { backend_.end_frame(); }
  void start_3d() override;
  void end_3d() override;
  void set_perspective(bool on) override;
  void set_lighting(bool on) override { backend_.set_lighting(on); }
  void set_smooth_shading(bool on) override { backend_.set_smooth_shading(on); }
  void set_camera(Vec3 eye, Vec3 target, Vec3 up) override;
  void transform_reset() override { backend_.transform_reset(); }
  void transform_translate(double x, double y, double z) override {
    backend_.transform_translate(x, y, z);
  }
  void transform_rotate_x(double degrees) override { backend_.transform_rotate_x(degrees); }
  void draw_box(Vec3 a, Vec3 b, int texture, double h, double v) override {
    backend_.draw_box(a, b, texture, h, v);
  }
  void draw_cylinder(Vec3 a, Vec3 b, int texture, double h, double v, int segments) override {
    backend_.draw_cylinder(a, b, texture, h, v, segments);
  }
  void draw_floor(Vec3 a, Vec3 b, int texture, double h, double v) override {
    backend_.draw_floor(a, b, texture, h, v);
  }
  void set_ambient(Rgb colour) override { backend_.set_ambient(colour); }
  void define_point_light(int index, Vec3 position, double range, Rgb colour) override {
    backend_.define_point_light(index, position, range, colour);
  }
  void enable_light(int index, bool on) override { backend_.enable_light(index, on); }
  void set_colour(Rgb colour) override { backend_.set_colour(colour); }
  void set_alpha(double alpha) override { backend_.set_alpha(alpha); }
  void set_alpha_test(bool on) override { backend_.set_alpha_test(on); }
  void set_font(std::string_view font) override { backend_.set_font(font); }
  void draw_text(double x, double y, std::string_view text) override {
    backend_.draw_text(x, y, text);
  }
  void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) override {
    backend_.draw_rectangle(x1, y1, x2, y2, outline);
  }
  void draw_image(int image, double x, double y, double xs, double ys, Rgb tint) override {
    backend_.draw_image(image, x, y, xs, ys, tint);
  }
  void draw_background_image(int image) override { backend_.draw_background_image(image); }

 private:
  // Not owned: the backend must outlive this object.
  Renderer& backend_;
  bool in_3d_ = false;
  // end_3d() leaves this alone, so after the next start_3d() perspective counts again without
  // another set_perspective(true).
  bool perspective_ = false;
  // Set by the first set_camera() and never cleared, so the last camera carries over to later
  // frames.
  bool has_camera_ = false;
  CameraView camera_{};
};

}  // namespace trastes
