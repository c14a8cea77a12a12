/*
 * Turns each renderer call into one entry of a list that can be read back after the frame. The
 * setters change a small drawing state, and record stamps that state on each new command, so a
 * shape can be understood without replaying the calls before it. Transforms are recorded but not
 * applied: coordinates stay as the caller gave them.
 */
#include "platform/headless/recording_renderer.h"

namespace trastes {

// Commands and texts are cleared together, since the commands' text views point into texts_.
// Colour, alpha and alpha test carry over from the previous frame.
void RecordingRenderer::begin_frame(Rgb background) {
  commands_.clear();
  texts_.clear();
  background_ = background;
}

void RecordingRenderer::start_3d() {
  in_3d_ = true;
  record(DrawCommand::Op::kStart3d);
}

void RecordingRenderer::end_3d() {
  in_3d_ = false;
  record(DrawCommand::Op::kEnd3d);
}

// The returned reference lets the caller fill in the remaining fields, but it lasts only until the
// next record, which may move the vector's storage.
DrawCommand& RecordingRenderer::record(DrawCommand::Op op) {
  // Copied from a blank one: value-initialising in place would clear it twice over.
  static const DrawCommand kBlank{};
  DrawCommand& c = commands_.emplace_back(kBlank);
  c.op = op;
  c.colour = colour_;
  c.alpha = alpha_;
  c.alpha_test = alpha_test_;
  return c;
}

DrawCommand& RecordingRenderer::shape(DrawCommand::Op op, Vec3 a, Vec3 b, int texture, double h,
                                      double v) {
  DrawCommand& c = record(op);
  c.a = a;
  c.b = b;
  c.texture = texture;
  c.h_repeat = h;
  c.v_repeat = v;
  return c;
}

void RecordingRenderer::set_camera(Vec3 eye, Vec3 target, Vec3 up) {
  DrawCommand& c = record(DrawCommand::Op::kCamera);
  c.a = eye;
  c.b = target;
  c.c = up;
}

void RecordingRenderer::transform_translate(double x, double y, double z) {
  record(DrawCommand::Op::kTranslate).a = {x, y, z};
}

void RecordingRenderer::transform_rotate_x(double degrees) {
  record(DrawCommand::Op::kRotateX).value = degrees;
}

void RecordingRenderer::draw_box(Vec3 a, Vec3 b, int texture, double h, double v) {
  shape(DrawCommand::Op::kBox, a, b, texture, h, v);
}

void RecordingRenderer::draw_cylinder(Vec3 a, Vec3 b, int texture, double h, double v,
                                      int segments) {
  // The other shapes leave segments at 0.
  shape(DrawCommand::Op::kCylinder, a, b, texture, h, v).segments = segments;
}

void RecordingRenderer::draw_floor(Vec3 a, Vec3 b, int texture, double h, double v) {
  shape(DrawCommand::Op::kFloor, a, b, texture, h, v);
}

void RecordingRenderer::set_ambient(Rgb colour) {
  // Replaces the stamped drawing colour in this command only; colour_ is untouched, so later
  // shapes keep theirs.
  record(DrawCommand::Op::kAmbient).colour = colour;
}

void RecordingRenderer::define_point_light(int index, Vec3 position, double range, Rgb colour) {
  DrawCommand& c = record(DrawCommand::Op::kPointLight);
  // The light's number travels in the texture field, as it does in enable_light.
  c.texture = index;
  c.a = position;
  c.value = range;
  c.colour = colour;
}

void RecordingRenderer::enable_light(int index, bool on) {
  DrawCommand& c = record(DrawCommand::Op::kLightOn);
  c.texture = index;
  c.flag = on;
}

void RecordingRenderer::set_colour(Rgb colour) {
  // The state changes before recording, so the command itself carries the new colour; set_alpha
  // and set_alpha_test keep the same order.
  colour_ = colour;
  record(DrawCommand::Op::kColour);
}

void RecordingRenderer::set_alpha(double alpha) {
  alpha_ = alpha;
  record(DrawCommand::Op::kAlpha);
}

void RecordingRenderer::set_alpha_test(bool on) {
  alpha_test_ = on;
  record(DrawCommand::Op::kAlphaTest);
}

void RecordingRenderer::set_font(std::string_view font) {
  // The caller's characters may not outlive the call, so a copy is kept. Keeping it grows texts_,
  // not commands_, so the command's reference stays valid.
  record(DrawCommand::Op::kFont).text = keep(font);
}

void RecordingRenderer::draw_text(double x, double y, std::string_view text) {
  DrawCommand& c = record(DrawCommand::Op::kText);
  c.a = {x, y, 0};
  c.text = keep(text);
}

void RecordingRenderer::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
  DrawCommand& c = record(DrawCommand::Op::kRectangle);
  c.a = {x1, y1, 0};
  c.b = {x2, y2, 0};
  c.flag = outline;
}

void RecordingRenderer::draw_image(int image, double x, double y, double xs, double ys, Rgb tint) {
  DrawCommand& c = record(DrawCommand::Op::kImage);
  c.texture = image;
  c.a = {x, y, 0};
  c.b = {xs, ys, 0};
  // The tint takes the place of the drawing colour for this image alone.
  c.colour = tint;
}

void RecordingRenderer::draw_background_image(int image) {
  record(DrawCommand::Op::kBackgroundImage).texture = image;
}

}  // namespace trastes
