/*
 * Turns a frame's recorded draw list into a JSON array with one object for each command, in
 * drawing order. draws_json walks the list and command_json builds each object, starting with the
 * name from op_name. The ops share one DrawCommand struct, so the op decides which of its members
 * are written and under which keys.
 */
#include "app/draws_json.h"

#include "engine/json.h"

namespace trastes {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new op without a name. The "?" after it is reached only by a value that no case lists.
const char* op_name(DrawCommand::Op op) {
  using Op = DrawCommand::Op;
  switch (op) {
    case Op::kStart3d:
      return "start_3d";
    case Op::kEnd3d:
      return "end_3d";
    case Op::kPerspective:
      return "perspective";
    case Op::kLighting:
      return "lighting";
    case Op::kSmoothShading:
      return "smooth_shading";
    case Op::kCamera:
      return "camera";
    case Op::kReset:
      return "reset";
    case Op::kTranslate:
      return "translate";
    case Op::kRotateX:
      return "rotate_x";
    case Op::kBox:
      return "box";
    case Op::kCylinder:
      return "cylinder";
    case Op::kFloor:
      return "floor";
    case Op::kAmbient:
      return "ambient";
    case Op::kPointLight:
      return "point_light";
    case Op::kLightOn:
      return "light_on";
    case Op::kColour:
      return "colour";
    case Op::kAlpha:
      return "alpha";
    case Op::kAlphaTest:
      return "alpha_test";
    case Op::kFont:
      return "font";
    case Op::kText:
      return "text";
    case Op::kRectangle:
      return "rectangle";
    case Op::kImage:
      return "image";
    case Op::kBackgroundImage:
      return "background_image";
  }
  return "?";
}

std::string vec_json(Vec3 v) {
  std::string s = "[";
  append_json_number(s, v.x);
  s += ',';
  append_json_number(s, v.y);
  s += ',';
  append_json_number(s, v.z);
  return s + "]";
}

// Takes the list as well as the command, because the strings of font and text commands are looked
// up through list.text.
std::string command_json(const DrawList& list, const DrawCommand& c) {
  using Op = DrawCommand::Op;
  JsonObject o;
  o.field("op", op_name(c.op));
  // Writes the colour, alpha and alpha test held in the drawing command itself, so a reader of the
  // JSON need not trace them back through earlier commands.
  const auto state = [&] {
    o.raw("colour", rgb_json(c.colour)).field("alpha", c.alpha).field("alpha_test", c.alpha_test);
  };
  switch (c.op) {
    case Op::kBox:
    case Op::kCylinder:
    case Op::kFloor:
      o.raw("a", vec_json(c.a)).raw("b", vec_json(c.b));
      // The marker for no texture becomes null, so that it cannot be taken for a texture number.
      if (c.texture == kNoTexture) {
        o.raw("texture", "null");
      } else {
        o.field("texture", c.texture);
      }
      {
        // The braces around r end its scope before the next case label; without them the switch
        // would jump past its initialisation, which C++ rejects.
        std::string r = "[";
        append_json_number(r, c.h_repeat);
        r += ',';
        append_json_number(r, c.v_repeat);
        o.raw("repeat", r + "]");
      }
      if (c.op == Op::kCylinder) o.field("segments", c.segments);
      state();
      break;
    case Op::kPerspective:
    case Op::kLighting:
    case Op::kSmoothShading:
      o.field("on", c.flag);
      break;
    case Op::kCamera:
      o.raw("eye", vec_json(c.a)).raw("target", vec_json(c.b)).raw("up", vec_json(c.c));
      break;
    case Op::kTranslate:
      o.raw("by", vec_json(c.a));
      break;
    case Op::kRotateX:
      o.field("degrees", c.value);
      break;
    case Op::kAmbient:
      o.raw("colour", rgb_json(c.colour));
      break;
    case Op::kPointLight:
      // For the light ops the texture member carries the light's number, and here value carries
      // the range.
      o.field("light", c.texture).raw("position", vec_json(c.a)).field("range", c.value);
      o.raw("colour", rgb_json(c.colour));
      break;
    case Op::kLightOn:
      o.field("light", c.texture).field("on", c.flag);
      break;
    case Op::kColour:
      o.raw("colour", rgb_json(c.colour));
      break;
    case Op::kAlpha:
      o.field("alpha", c.alpha);
      break;
    case Op::kAlphaTest:
      o.field("on", c.alpha_test);
      break;
    case Op::kFont:
      o.field("font", list.text(c));
      break;
    case Op::kText:
      o.field("x", c.a.x).field("y", c.a.y).field("text", list.text(c));
      state();
      break;
    case Op::kRectangle:
      o.raw("a", vec_json(c.a)).raw("b", vec_json(c.b)).field("outline", c.flag);
      state();
      break;
    case Op::kImage:
      o.field("image", c.texture).field("x", c.a.x).field("y", c.a.y);
      // For an image b holds the two scales, not a second point.
      o.field("x_scale", c.b.x).field("y_scale", c.b.y).raw("tint", rgb_json(c.colour));
      o.field("alpha", c.alpha);
      break;
    case Op::kBackgroundImage:
      o.field("image", c.texture);
      break;
    // These ops have no operands, so their object holds the op name alone.
    case Op::kStart3d:
    case Op::kEnd3d:
    case Op::kReset:
      break;
  }
  return o.str();
}

}  // namespace

std::string rgb_json(Rgb c) {
  return "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
}

// The comma goes before every command but the first, so none trails. An empty list gives "[]".
std::string draws_json(const DrawList& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    if (i) out += ',';
    out += command_json(list, list.commands[i]);
  }
  return out + "]";
}

}  // namespace trastes
