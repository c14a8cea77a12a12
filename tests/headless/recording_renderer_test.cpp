/*
 * Drives a RecordingRenderer through its drawing calls and compares the commands it recorded with
 * ones built by hand. One test checks that drawing state carries over a frame boundary while the
 * arguments of earlier calls do not; it compares commands as strings made by describe. The other
 * checks that recorded texts outlive the strings they were passed in.
 */
#include "platform/headless/recording_renderer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace trastes {
namespace {

using Op = DrawCommand::Op;

// Flattens a command to one line, so a single string comparison covers every field printed here
// and a failure shows both sides in full. Doubles print with the stream's default six significant
// digits, so smaller differences go unnoticed.
std::string describe(const DrawCommand& c) {
  std::ostringstream s;
  const auto vec = [&](const Vec3& v) { s << '(' << v.x << ' ' << v.y << ' ' << v.z << ')'; };
  s << "op " << static_cast<int>(c.op) << " a ";
  vec(c.a);
  s << " b ";
  vec(c.b);
  s << " c ";
  vec(c.c);
  s << " texture " << c.texture << " repeat " << c.h_repeat << 'x' << c.v_repeat << " segments "
    << c.segments << " flag " << c.flag << " value " << c.value << " colour " << int{c.colour.r}
    << ',' << int{c.colour.g} << ',' << int{c.colour.b} << " alpha " << c.alpha << " alpha_test "
    << c.alpha_test << " text '" << c.text << "'";
  return s.str();
}

TEST(RecordingRenderer, ACommandHoldsWhatItsCallGaveAndTheStateInForceAndNothingElse) {
  RecordingRenderer r;
  r.begin_frame(kBlack);
  // A frame that sets every field some command has, for the next frame's commands to inherit
  // nothing of.
  r.set_camera({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  r.draw_cylinder({1, 2, 3}, {4, 5, 6}, 7, 2, 3, 12);
  r.define_point_light(2, {1, 1, 1}, 500, {9, 9, 9});
  r.enable_light(2, true);
  r.set_font("font0");
  r.draw_text(10, 20, "score");
  r.set_colour({10, 20, 30});
  r.set_alpha(0.25);
  r.set_alpha_test(true);

  r.begin_frame(kWhite);
  r.transform_reset();
  r.draw_box({1, 2, 3}, {4, 5, 6}, 3, 2, 4);
  r.draw_text(5, 6, "x");
  r.set_colour({1, 2, 3});
  r.transform_rotate_x(90);

  // Only the second frame's five calls are expected. Colour, alpha and alpha test still come from
  // the first frame, as begin_frame leaves them in force.
  DrawCommand reset;
  reset.op = Op::kReset;
  reset.colour = {10, 20, 30};
  reset.alpha = 0.25;
  reset.alpha_test = true;
  DrawCommand box = reset;
  box.op = Op::kBox;
  box.a = {1, 2, 3};
  box.b = {4, 5, 6};
  box.texture = 3;
  box.h_repeat = 2;
  box.v_repeat = 4;
  DrawCommand text = reset;
  text.op = Op::kText;
  text.a = {5, 6, 0};
  text.text = "x";
  // A state change records the new state in its own command, and the rotation after it inherits
  // that colour.
  DrawCommand colour = reset;
  colour.op = Op::kColour;
  colour.colour = {1, 2, 3};
  DrawCommand rotate = colour;
  rotate.op = Op::kRotateX;
  rotate.value = 90;
  const std::vector<DrawCommand> expected = {reset, box, text, colour, rotate};

  ASSERT_EQ(r.commands().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(describe(r.commands()[i]), describe(expected[i])) << i;
  }
}

TEST(RecordingRenderer, KeepsItsOwnCopyOfEveryTextOfTheFrame) {
  RecordingRenderer r;
  r.begin_frame(kBlack);
  // Short texts and texts too long to sit inside a string, many of them, each passed from a
  // string that is gone before the frame is read.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    std::string passed = i % 2 ? std::to_string(i) : std::string(40, 'a') + std::to_string(i);
    texts.push_back(passed);
    // Both calls get both lengths: font 0 is long and font 3 short, text 1 short and text 2 long.
    if (i % 3 == 0) {
      r.set_font(passed);
    } else {
      r.draw_text(i, 0, passed);
    }
    // Overwrites the characters at the same length, so a command still pointing into this string
    // would show '#'.
    passed.assign(passed.size(), '#');
  }
  ASSERT_EQ(r.commands().size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(r.commands()[i].text, texts[i]) << i;
}

}  // namespace
}  // namespace trastes
