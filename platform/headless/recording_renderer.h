#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/renderer.h"

namespace trastes {

/// One call made to the renderer, with the drawing state in force when a shape was drawn.
struct DrawCommand {
  enum class Op {
    kStart3d,
    kEnd3d,
    kPerspective,
    kLighting,
    kSmoothShading,
    kCamera,
    kReset,
    kTranslate,
    kRotateX,
    kBox,
    kCylinder,
    kFloor,
    kAmbient,
    kPointLight,
    kLightOn,
    kColour,
    kAlpha,
    kAlphaTest,
    kFont,
    kText,
    kRectangle,
    kImage,
    kBackgroundImage,
  };
  // Plain values only, in an order that leaves little padding: a frame records hundreds.
  Op op;
  int texture = kNoTexture;  ///< texture, image or light number
  Vec3 a{};                  ///< first corner, position, eye or translation
  Vec3 b{};                  ///< second corner or target
  Vec3 c{};                  ///< the camera's up direction
  double h_repeat = 1;
  double v_repeat = 1;
  double value = 0;  ///< angle, alpha or light range
  double alpha = 1;  ///< alpha in force
  int segments = 0;
  Rgb colour{};             ///< drawing colour in force (or the colour set)
  bool flag = false;        ///< switches; outline for rectangles
  bool alpha_test = false;  ///< alpha test in force
  std::string_view text;    ///< text drawn or font chosen, kept by the renderer for the frame
};

/// The headless renderer: it draws nothing and keeps the calls of the last frame.
class RecordingRenderer final : public Renderer {
 public:
  /// The calls of the last frame, in order.
  const std::vector<DrawCommand>& commands() const { return commands_; }
  Rgb background() const { return background_; }
  bool in_3d() const { return in_3d_; }

  void begin_frame(Rgb background) override;
  void end_frame() override {}
  void start_3d() override;
  void end_3d() override;
  void set_perspective(bool on) override { toggle(DrawCommand::Op::kPerspective, on); }
  void set_lighting(bool on) override { toggle(DrawCommand::Op::kLighting, on); }
  void set_smooth_shading(bool on) override { toggle(DrawCommand::Op::kSmoothShading, on); }
  void set_camera(Vec3 eye, Vec3 target, Vec3 up) override;
  void transform_reset() override { record(DrawCommand::Op::kReset); }
  void transform_translate(double x, double y, double z) override;
  void transform_rotate_x(double degrees) override;
  void draw_box(Vec3 a, Vec3 b, int texture, double h, double v) override;
  void draw_cylinder(Vec3 a, Vec3 b, int texture, double h, double v, int segments) override;
  void draw_floor(Vec3 a, Vec3 b, int texture, double h, double v) override;
  void set_ambient(Rgb colour) override;
  void define_point_light(int index, Vec3 position, double range, Rgb colour) override;
  void enable_light(int index, bool on) override;
  void set_colour(Rgb colour) override;
  void set_alpha(double alpha) override;
  void set_alpha_test(bool on) override;
  void set_font(std::string_view font) override;
  void draw_text(double x, double y, std::string_view text) override;
  void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) override;
  void draw_image(int image, double x, double y, double xs, double ys, Rgb tint) override;
  void draw_background_image(int image) override;

 private:
  DrawCommand& record(DrawCommand::Op op);
  /// A copy of `text` that lasts until the next frame begins.
  std::string_view keep(std::string_view text) { return texts_.emplace_back(text); }
  void toggle(DrawCommand::Op op, bool on) { record(op).flag = on; }
  DrawCommand& shape(DrawCommand::Op op, Vec3 a, Vec3 b, int texture, double h, double v);

  std::vector<DrawCommand> commands_;
  std::deque<std::string> texts_;  ///< the texts of commands_; a deque never moves them
  Rgb background_ = kBlack;
  Rgb colour_ = kWhite;
  double alpha_ = 1;
  bool alpha_test_ = false;
  bool in_3d_ = false;
};

}  // namespace trastes
