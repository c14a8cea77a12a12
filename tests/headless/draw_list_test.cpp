#include "platform/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace trastes {
namespace {

using Op = DrawCommand::Op;

std::string describe(const DrawList& list, const DrawCommand& c) {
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
    << c.alpha_test << " text '" << list.text(c) << "'";
  return s.str();
}

TEST(DrawListRecorder, ACommandHoldsWhatItsCallGaveAndTheStateInForceAndNothingElse) {
  DrawListRecorder r;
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
  DrawList texts;
  texts.texts = "x";
  text.text_size = 1;
  DrawCommand colour = reset;
  colour.op = Op::kColour;
  colour.colour = {1, 2, 3};
  DrawCommand rotate = colour;
  rotate.op = Op::kRotateX;
  rotate.value = 90;
  const std::vector<DrawCommand> expected = {reset, box, text, colour, rotate};

  ASSERT_EQ(r.commands().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(describe(r.list(), r.commands()[i]), describe(texts, expected[i])) << i;
  }
}

TEST(DrawListRecorder, KeepsItsOwnCopyOfEveryTextOfTheFrame) {
  DrawListRecorder r;
  r.begin_frame(kBlack);
  // Short texts and texts too long to sit inside a string, many of them, each passed from a
  // string that is gone before the frame is read.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    std::string passed = i % 2 ? std::to_string(i) : std::string(40, 'a') + std::to_string(i);
    texts.push_back(passed);
    if (i % 3 == 0) {
      r.set_font(passed);
    } else {
      r.draw_text(i, 0, passed);
    }
    passed.assign(passed.size(), '#');
  }
  ASSERT_EQ(r.commands().size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(r.list().text(r.commands()[i]), texts[i]) << i;
}

TEST(DrawListRecorder, AFrameStartsInTheStateLeftByTheCallsBeforeItEvenBetweenFrames) {
  DrawListRecorder r;
  r.begin_frame(kBlack);
  r.set_colour({1, 2, 3});
  r.set_font("font0");
  r.end_frame();
  // As a song is chosen, outside any frame.
  r.start_3d();
  r.set_perspective(true);
  r.define_point_light(1, {4, 5, 6}, 300, {7, 8, 9});
  r.enable_light(1, true);
  r.set_camera({1, 1, 1}, {2, 2, 2}, {0, 0, 1});

  r.begin_frame({9, 9, 9});
  r.draw_box({0, 0, 0}, {1, 1, 1}, 2, 1, 1);
  const DrawList& list = r.list();
  EXPECT_EQ(list.background, (Rgb{9, 9, 9}));
  EXPECT_EQ(list.commands.size(), 1u) << "the calls between frames are not the frame's own";
  const DrawState& start = list.start;
  EXPECT_TRUE(start.in_3d);
  EXPECT_TRUE(start.perspective);
  EXPECT_FALSE(start.lighting);
  EXPECT_EQ(start.colour, (Rgb{1, 2, 3}));
  EXPECT_EQ(start.font, "font0");
  EXPECT_TRUE(start.has_camera);
  EXPECT_EQ(start.eye, (Vec3{1, 1, 1}));
  EXPECT_TRUE(start.lights[1].defined && start.lights[1].on);
  EXPECT_EQ(start.lights[1].position, (Vec3{4, 5, 6}));
  EXPECT_FALSE(start.lights[0].defined);
}

// Draws two frames that differ only where `change` says, and says whether their lists are equal.
bool same_lists(const std::function<void(DrawListRecorder&, bool second)>& frame) {
  DrawListRecorder first, second;
  first.begin_frame(kBlack);
  frame(first, false);
  second.begin_frame(kBlack);
  frame(second, true);
  return first.list() == second.list();
}

TEST(DrawList, ListsAreEqualExactlyWhenTheyDrawTheSamePicture) {
  EXPECT_TRUE(same_lists([](DrawListRecorder& r, bool) {
    r.set_font("font0");
    r.draw_text(1, 2, "Desfase");
    r.draw_image(3, 4, 5, 1, 1, kWhite);
  }));
  // A text of the same length, in the same place.
  EXPECT_FALSE(same_lists(
      [](DrawListRecorder& r, bool second) { r.draw_text(1, 2, second ? "+5" : "+0"); }));
  EXPECT_FALSE(same_lists([](DrawListRecorder& r, bool second) {
    r.draw_rectangle(0, 0, 10, second ? 11 : 10, false);
  }));
  // The same commands, in a different state in force.
  EXPECT_FALSE(same_lists([](DrawListRecorder& r, bool second) {
    if (second) r.set_alpha(0.5);
    r.draw_rectangle(0, 0, 10, 10, false);
  }));
  EXPECT_FALSE(same_lists(
      [](DrawListRecorder& r, bool second) { r.begin_frame(second ? kWhite : kBlack); }));
}

TEST(DrawList, APictureBetweenFramesSlidesWhatMovesByItsGlideAndNothingElse) {
  DrawListRecorder r;
  r.begin_frame(kBlack);
  r.draw_box({-230, 0, 0}, {230, 15, 2}, 7, 1, 1);  // the neck: it stands
  r.set_glide({4, 0});                              // a note, 4 a tick
  r.transform_reset();
  r.transform_translate(96, 300, 0);
  r.draw_cylinder({-45, -45, 0}, {45, 45, 15}, kNoTexture, 1, 1, 24);
  r.transform_translate(0, 10, 0);  // within the moved transform: carried already
  r.transform_reset();
  r.set_glide({0, 12});                       // a fret bar, 12 a frame
  r.draw_rectangle(0, 100, 480, 110, false);  // drawn with no translation: its corners move
  r.draw_image(5, 20, 30, 2, 3, kWhite);      // its scale does not
  r.set_glide({});
  r.draw_text(10, 20, "12");

  DrawList slid;
  slide(r.list(), {2.5, 0.5}, slid);
  const auto& was = r.commands();
  const auto& now = slid.commands;
  ASSERT_EQ(now.size(), was.size());
  struct Case {
    std::size_t command;
    double dy_a, dy_b;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 10, 0}, Case{3, 0, 0}, Case{4, 0, 0},
                        Case{5, 0, 0}, Case{6, 6, 6}, Case{7, 6, 0}, Case{8, 0, 0}}) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(now[c.command].a.y, was[c.command].a.y + c.dy_a);
    EXPECT_EQ(now[c.command].b.y, was[c.command].b.y + c.dy_b);
    EXPECT_EQ(now[c.command].a.x, was[c.command].a.x);
  }
  EXPECT_EQ(slid.texts, r.list().texts);
  EXPECT_EQ(slid.start, r.list().start);

  // No time past the frame: the frame's own picture.
  slide(r.list(), {0, 0}, slid);
  EXPECT_EQ(slid, r.list());
}

TEST(DrawList, ReplayedOntoAnotherRendererItDrawsTheSameFrameInTheSameState) {
  DrawListRecorder game;
  game.start_3d();
  game.set_lighting(true);
  game.set_colour({5, 6, 7});
  game.begin_frame({1, 2, 3});
  game.draw_box({0, 0, 0}, {1, 1, 1}, 2, 1, 1);
  game.set_font("font0");
  game.draw_text(1, 2, "Salir");

  // A renderer left in another state by whatever it drew before.
  DrawListRecorder backend;
  backend.set_alpha(0.1);
  backend.set_font("other");
  replay(game.list(), backend);
  replay(game.list(), backend);  // a second time draws the same again
  const DrawList& drawn = backend.list();
  EXPECT_EQ(drawn.background, (Rgb{1, 2, 3}));
  ASSERT_GE(drawn.commands.size(), 3u);
  const auto tail = drawn.commands.end() - 3;
  EXPECT_EQ(tail[0].op, Op::kBox);
  EXPECT_EQ(tail[0].colour, (Rgb{5, 6, 7}));
  EXPECT_EQ(tail[0].alpha, 1) << "the list's own alpha, not the renderer's";
  EXPECT_EQ(drawn.text(tail[2]), "Salir");
  EXPECT_TRUE(backend.state().in_3d);
  EXPECT_TRUE(backend.state().lighting);
  EXPECT_EQ(backend.state().font, "font0");
}

}  // namespace
}  // namespace trastes
