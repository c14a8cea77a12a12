#pragma once

#include <array>
#include <cstdint>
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
  Rgb colour{};                 ///< drawing colour in force (or the colour set)
  bool flag = false;            ///< switches; outline for rectangles
  bool alpha_test = false;      ///< alpha test in force
  GlideRate glide{};            ///< how the object that drew it slides between frames
  std::uint32_t text_at = 0;    ///< text drawn or font chosen: where it starts in the list's texts
  std::uint32_t text_size = 0;  ///< and its length in bytes
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

/// A point light as the drawing state holds it.
struct LightState {
  bool defined = false;
  bool on = false;
  Vec3 position{};
  double range = 1;
  Rgb colour{};
  friend bool operator==(const LightState&, const LightState&) = default;
};

/// The drawing state that lasts from one call, and one frame, to the next: what a frame starts
/// with, so that its list draws the same picture however often it is drawn.
struct DrawState {
  bool in_3d = false;
  bool perspective = false;
  bool lighting = false;
  bool smooth = true;
  bool has_camera = false;
  Vec3 eye{}, target{}, up{};
  Rgb ambient = kBlack;
  std::array<LightState, kMaxLights> lights{};
  Rgb colour = kWhite;
  double alpha = 1;
  bool alpha_test = false;
  std::string font;  ///< none chosen yet: empty
  friend bool operator==(const DrawState&, const DrawState&) = default;
};

/// What a frame draws, as plain values: the colour it is cleared to, the state it starts in and
/// its commands in order. Two equal lists draw the same picture.
struct DrawList {
  Rgb background = kBlack;
  DrawState start;
  std::vector<DrawCommand> commands;
  std::string texts;  ///< the commands' texts, one after the other

  std::string_view text(const DrawCommand& c) const {
    return std::string_view(texts).substr(c.text_at, c.text_size);
  }
  friend bool operator==(const DrawList&, const DrawList&) = default;
};

/// How far past its frame a picture between frames stands.
struct Glide {
  double ticks = 0;        ///< game ticks elapsed since the frame
  double frame_share = 0;  ///< of the frame's period, 0 to 1
};

/// `list` as a picture `glide` past its frame: each command of an object that moves slid down
/// the plane by its glide, into `slid` (whose storage is reused). An object slides by the first
/// translation after each transform reset, or, drawn with none, by its shapes' own corners.
void slide(const DrawList& list, const Glide& glide, DrawList& slid);

/// The renderer the game draws through: it builds the frame's draw list and keeps the drawing
/// state. Calls between frames (the 3D mode set as a song is chosen) change the state the next
/// frame starts in, and join the last list until that frame begins, as they always have.
class DrawListRecorder final : public Renderer {
 public:
  /// The last frame's list (the one being recorded, until end_frame).
  const DrawList& list() const { return list_; }
  const std::vector<DrawCommand>& commands() const { return list_.commands; }
  Rgb background() const { return list_.background; }
  /// The drawing state in force now.
  const DrawState& state() const { return state_; }
  bool in_3d() const { return state_.in_3d; }

  void begin_frame(Rgb background) override;
  void end_frame() override {}
  void set_glide(GlideRate rate) override { glide_ = rate; }
  void start_3d() override;
  void end_3d() override;
  void set_perspective(bool on) override;
  void set_lighting(bool on) override;
  void set_smooth_shading(bool on) override;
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
  void keep_text(DrawCommand& c, std::string_view text);
  void toggle(DrawCommand::Op op, bool on) { record(op).flag = on; }
  DrawCommand& shape(DrawCommand::Op op, Vec3 a, Vec3 b, int texture, double h, double v);
  LightState* light(int index);

  DrawList list_;
  DrawState state_;
  GlideRate glide_{};
};

/// Makes `renderer` draw `list`'s frame: cleared, in the list's starting state with no
/// transform, each command with the glide of the object that drew it.
void replay(const DrawList& list, Renderer& renderer);

}  // namespace trastes
