/*
 * Records a frame's drawing calls as a list of commands, shifts a copy of such a list along y, and
 * plays a list into a Renderer. The recorder holds the current frame's commands and a running
 * state that outlives the frame. begin_frame() stores that state as the list's start, so replay()
 * can first bring a renderer to the same point and then issue the commands in order. slide() fits
 * between the two: it reads the recorded list and writes the moved positions to another.
 */
#include "platform/draw_list.h"

namespace trastes {
namespace {

// Ops whose own position slide() moves. The background image, the camera and the lights are not
// among them, so they stay put while objects glide; translations are handled apart.
bool is_shape(DrawCommand::Op op) {
  using Op = DrawCommand::Op;
  return op == Op::kBox || op == Op::kCylinder || op == Op::kFloor || op == Op::kText ||
         op == Op::kRectangle || op == Op::kImage;
}

// Shapes whose second point is a corner, not a scale.
bool has_second_corner(DrawCommand::Op op) {
  using Op = DrawCommand::Op;
  return op == Op::kBox || op == Op::kCylinder || op == Op::kFloor || op == Op::kRectangle;
}

}  // namespace

// With per_tick 2, ticks 0.5 and per_share 0, dy is 1: a translation to y 10 becomes 11 and a box
// drawn under it keeps its corners, while a box from y 0 to 4 with no translation before it goes
// to 1 to 5.
void slide(const DrawList& list, const Glide& glide, DrawList& slid) {
  slid = list;
  // Whether the object being drawn has been carried along since its transform was last reset:
  // once its translation moved, what it draws in that transform moves with it.
  bool carried = false;
  // Points into slid.commands, which holds because the loop changes commands in place and adds
  // none.
  const GlideRate* last = nullptr;
  for (DrawCommand& c : slid.commands) {
    // A different rate is taken for another object, whose first translation or shape must move
    // even when no reset came between.
    if (!last || !(c.glide == *last)) carried = false;
    last = &c.glide;
    if (c.op == DrawCommand::Op::kReset) carried = false;
    const double dy = c.glide.per_tick * glide.ticks + c.glide.per_share * glide.frame_share;
    // Moving a second translation, or a shape under a moved one, would add dy twice.
    if (dy == 0 || carried) continue;
    if (c.op == DrawCommand::Op::kTranslate) {
      c.a.y += dy;
      carried = true;
    } else if (is_shape(c.op)) {
      c.a.y += dy;
      // Both corners move alike, so the shape keeps its size. An image's second point is its
      // scale, which dy would stretch.
      if (has_second_corner(c.op)) c.b.y += dy;
    }
  }
}

// The state is not cleared: a colour, font or light set in an earlier frame still holds, and the
// snapshot must be taken before this frame's first command changes it. The glide does go back to
// zero, which replay() counts on.
void DrawListRecorder::begin_frame(Rgb background) {
  list_.commands.clear();
  list_.texts.clear();
  list_.background = background;
  list_.start = state_;
  glide_ = {};
}

// Stamps the command with the current state, so a setter must change state_ before calling this.
// The reference points into the command vector and is good only until the next record().
DrawCommand& DrawListRecorder::record(DrawCommand::Op op) {
  // Copied from a blank one: value-initialising in place would clear it twice over.
  static const DrawCommand kBlank{};
  DrawCommand& c = list_.commands.emplace_back(kBlank);
  c.op = op;
  c.colour = state_.colour;
  c.alpha = state_.alpha;
  c.alpha_test = state_.alpha_test;
  c.glide = glide_;
  return c;
}

// Keeps an offset rather than a pointer, since the shared text may move as it grows. With 5
// characters already kept, "100" gets text_at 5 and text_size 3.
void DrawListRecorder::keep_text(DrawCommand& c, std::string_view text) {
  c.text_at = static_cast<std::uint32_t>(list_.texts.size());
  c.text_size = static_cast<std::uint32_t>(text.size());
  list_.texts += text;
}

DrawCommand& DrawListRecorder::shape(DrawCommand::Op op, Vec3 a, Vec3 b, int texture, double h,
                                     double v) {
  DrawCommand& c = record(op);
  c.a = a;
  c.b = b;
  c.texture = texture;
  c.h_repeat = h;
  c.v_repeat = v;
  return c;
}

// Null for an index outside 0 to kMaxLights - 1; callers then leave the state alone but still
// record the command.
LightState* DrawListRecorder::light(int index) {
  if (index < 0 || index >= kMaxLights) return nullptr;
  return &state_.lights[static_cast<std::size_t>(index)];
}

void DrawListRecorder::start_3d() {
  state_.in_3d = true;
  record(DrawCommand::Op::kStart3d);
}

void DrawListRecorder::end_3d() {
  state_.in_3d = false;
  record(DrawCommand::Op::kEnd3d);
}

void DrawListRecorder::set_perspective(bool on) {
  state_.perspective = on;
  toggle(DrawCommand::Op::kPerspective, on);
}

void DrawListRecorder::set_lighting(bool on) {
  state_.lighting = on;
  toggle(DrawCommand::Op::kLighting, on);
}

void DrawListRecorder::set_smooth_shading(bool on) {
  state_.smooth = on;
  toggle(DrawCommand::Op::kSmoothShading, on);
}

void DrawListRecorder::set_camera(Vec3 eye, Vec3 target, Vec3 up) {
  state_.has_camera = true;
  state_.eye = eye;
  state_.target = target;
  state_.up = up;
  DrawCommand& c = record(DrawCommand::Op::kCamera);
  c.a = eye;
  c.b = target;
  c.c = up;
}

// Transforms are recorded but not kept in state_, so the start of a list says nothing of them.
void DrawListRecorder::transform_translate(double x, double y, double z) {
  record(DrawCommand::Op::kTranslate).a = {x, y, z};
}

void DrawListRecorder::transform_rotate_x(double degrees) {
  record(DrawCommand::Op::kRotateX).value = degrees;
}

void DrawListRecorder::draw_box(Vec3 a, Vec3 b, int texture, double h, double v) {
  shape(DrawCommand::Op::kBox, a, b, texture, h, v);
}

void DrawListRecorder::draw_cylinder(Vec3 a, Vec3 b, int texture, double h, double v,
                                     int segments) {
  shape(DrawCommand::Op::kCylinder, a, b, texture, h, v).segments = segments;
}

void DrawListRecorder::draw_floor(Vec3 a, Vec3 b, int texture, double h, double v) {
  shape(DrawCommand::Op::kFloor, a, b, texture, h, v);
}

void DrawListRecorder::set_ambient(Rgb colour) {
  state_.ambient = colour;
  // Overwrites the drawing colour that record() copied in; state_.colour itself stays as it was.
  record(DrawCommand::Op::kAmbient).colour = colour;
}

void DrawListRecorder::define_point_light(int index, Vec3 position, double range, Rgb colour) {
  if (LightState* l = light(index)) {
    l->defined = true;
    l->position = position;
    l->range = range;
    l->colour = colour;
  }
  DrawCommand& c = record(DrawCommand::Op::kPointLight);
  // For light commands `texture` carries the light's index, and for this one `value` carries its
  // range; replay() reads them back the same way.
  c.texture = index;
  c.a = position;
  c.value = range;
  c.colour = colour;
}

void DrawListRecorder::enable_light(int index, bool on) {
  if (LightState* l = light(index)) l->on = on;
  DrawCommand& c = record(DrawCommand::Op::kLightOn);
  c.texture = index;
  c.flag = on;
}

void DrawListRecorder::set_colour(Rgb colour) {
  state_.colour = colour;
  record(DrawCommand::Op::kColour);
}

void DrawListRecorder::set_alpha(double alpha) {
  state_.alpha = alpha;
  record(DrawCommand::Op::kAlpha);
}

void DrawListRecorder::set_alpha_test(bool on) {
  state_.alpha_test = on;
  record(DrawCommand::Op::kAlphaTest);
}

void DrawListRecorder::set_font(std::string_view font) {
  state_.font = font;
  keep_text(record(DrawCommand::Op::kFont), font);
}

void DrawListRecorder::draw_text(double x, double y, std::string_view text) {
  DrawCommand& c = record(DrawCommand::Op::kText);
  c.a = {x, y, 0};
  keep_text(c, text);
}

void DrawListRecorder::draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
  DrawCommand& c = record(DrawCommand::Op::kRectangle);
  c.a = {x1, y1, 0};
  c.b = {x2, y2, 0};
  c.flag = outline;
}

void DrawListRecorder::draw_image(int image, double x, double y, double xs, double ys, Rgb tint) {
  DrawCommand& c = record(DrawCommand::Op::kImage);
  c.texture = image;
  c.a = {x, y, 0};
  c.b = {xs, ys, 0};
  // The tint replaces the current colour in this command only; later shapes still use
  // state_.colour.
  c.colour = tint;
}

void DrawListRecorder::draw_background_image(int image) {
  record(DrawCommand::Op::kBackgroundImage).texture = image;
}

// The list holds only the changes made during its own frame, so the start state goes first: a
// colour set a frame earlier has no command here.
void replay(const DrawList& list, Renderer& r) {
  r.begin_frame(list.background);
  // Every frame the game draws leaves its transform reset: a list drawn again starts so too.
  r.transform_reset();
  const DrawState& s = list.start;
  if (s.in_3d) {
    r.start_3d();
  } else {
    r.end_3d();
  }
  r.set_perspective(s.perspective);
  r.set_lighting(s.lighting);
  r.set_smooth_shading(s.smooth);
  if (s.has_camera) r.set_camera(s.eye, s.target, s.up);
  r.set_ambient(s.ambient);
  for (int i = 0; i < kMaxLights; ++i) {
    const LightState& l = s.lights[static_cast<std::size_t>(i)];
    if (l.defined) r.define_point_light(i, l.position, l.range, l.colour);
    // Also called for lights that are off or undefined, to put out one that the renderer still has
    // on from another list.
    r.enable_light(i, l.on);
  }
  r.set_colour(s.colour);
  r.set_alpha(s.alpha);
  r.set_alpha_test(s.alpha_test);
  if (!s.font.empty()) r.set_font(s.font);

  using Op = DrawCommand::Op;
  GlideRate glide{};  // as every frame begins
  for (const DrawCommand& c : list.commands) {
    // The rate is passed on only when it changes, and before the command it belongs to.
    if (!(c.glide == glide)) {
      glide = c.glide;
      r.set_glide(glide);
    }
    // There is no default case: an op without a case here would be skipped silently.
    switch (c.op) {
      case Op::kStart3d:
        r.start_3d();
        break;
      case Op::kEnd3d:
        r.end_3d();
        break;
      case Op::kPerspective:
        r.set_perspective(c.flag);
        break;
      case Op::kLighting:
        r.set_lighting(c.flag);
        break;
      case Op::kSmoothShading:
        r.set_smooth_shading(c.flag);
        break;
      case Op::kCamera:
        r.set_camera(c.a, c.b, c.c);
        break;
      case Op::kReset:
        r.transform_reset();
        break;
      case Op::kTranslate:
        r.transform_translate(c.a.x, c.a.y, c.a.z);
        break;
      case Op::kRotateX:
        r.transform_rotate_x(c.value);
        break;
      case Op::kBox:
        r.draw_box(c.a, c.b, c.texture, c.h_repeat, c.v_repeat);
        break;
      case Op::kCylinder:
        r.draw_cylinder(c.a, c.b, c.texture, c.h_repeat, c.v_repeat, c.segments);
        break;
      case Op::kFloor:
        r.draw_floor(c.a, c.b, c.texture, c.h_repeat, c.v_repeat);
        break;
      case Op::kAmbient:
        r.set_ambient(c.colour);
        break;
      case Op::kPointLight:
        r.define_point_light(c.texture, c.a, c.value, c.colour);
        break;
      case Op::kLightOn:
        r.enable_light(c.texture, c.flag);
        break;
      case Op::kColour:
        r.set_colour(c.colour);
        break;
      case Op::kAlpha:
        r.set_alpha(c.alpha);
        break;
      case Op::kAlphaTest:
        r.set_alpha_test(c.alpha_test);
        break;
      case Op::kFont:
        r.set_font(list.text(c));
        break;
      case Op::kText:
        r.draw_text(c.a.x, c.a.y, list.text(c));
        break;
      case Op::kRectangle:
        r.draw_rectangle(c.a.x, c.a.y, c.b.x, c.b.y, c.flag);
        break;
      case Op::kImage:
        r.draw_image(c.texture, c.a.x, c.a.y, c.b.x, c.b.y, c.colour);
        break;
      case Op::kBackgroundImage:
        r.draw_background_image(c.texture);
        break;
    }
  }
  r.end_frame();
}

}  // namespace trastes
