/*
 * Checks what a song's scene is made of and what it draws, by reading the renderer's command list
 * after a frame. Some tests compare object names, shapes, camera and lights with fixed values;
 * others run a known number of frames and check the hue, fret bars, hit rings and pressed plates.
 * The command list is that of the latest frame, so values from the globals are compared with it
 * before another frame runs. Fret bars, the hue and the rings are counted in frames, so the exact
 * frame totals matter.
 */
#include <gtest/gtest.h>

#include "engine/hsv.h"
#include "play/cilindro.h"
#include "play/scenery.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;
using Op = DrawCommand::Op;

// Exact comparison with no tolerance: the expected corners are constants or the very values the
// frame was drawn from.
bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A shape the frame must have drawn, with the drawing state it was drawn in.
struct Shape {
  // Names the shape in a failure message; it takes no part in the match.
  const char* what;
  Op op;
  Vec3 a, b;
  int texture;
  Rgb colour;
  double alpha;
  bool alpha_test;
};

// Counts commands that agree in every compared field, wherever they stand in the list. One
// differing setting, such as an alpha of 0.8 instead of 1, is enough to exclude a command.
std::size_t count(const std::vector<DrawCommand>& commands, const Shape& s) {
  return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), [&](auto& c) {
    return c.op == s.op && same(c.a, s.a) && same(c.b, s.b) && c.texture == s.texture &&
           c.colour == s.colour && c.alpha == s.alpha && c.alpha_test == s.alpha_test;
  }));
}

TEST(Scene, RoomZeroBuildsTheSixteenObjectsAndStartThreeDAddsTheRest) {
  GameFixture f(1);
  const auto& objects = f.game.runtime().objects();
  std::vector<std::string> names;
  for (const auto& o : objects) names.push_back(f.game.runtime().type_name(o->type()));
  // In order of creation: the first sixteen end with Start3d, and the nine after it are what it
  // adds. The song's notes are not listed.
  const std::vector<std::string> scene{
      "Fondo_Colores", "Camara",   "luz",    "luz",          "luz",       "luz",       "luz",
      "Eliminar",      "Cilindro", "luz",    "Fondo_Imagen", "Cilindro2", "Cilindro3", "Panel",
      "mouse",         "Start3d",  "Limite", "Limite",       "Line2",     "Line2",     "Line2",
      "mastil",        "bar",      "bar2",   "BarAcierto"};
  // Stops the test if there are too few names, because begin() + 25 below would otherwise run past
  // the end.
  ASSERT_GE(names.size(), scene.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 25), scene);
  EXPECT_EQ(f.game.note_count(), 122u);
  EXPECT_EQ(f.g().Room, "Juego");
  EXPECT_EQ(f.game.runtime().frame_rate(), 27);
  EXPECT_FALSE(f.game.runtime().double_tap_as_click());
  EXPECT_TRUE(f.renderer.in_3d());
}

TEST(Scene, EveryDrawerDrawsItsShapeWithItsSettings) {
  GameFixture f(1);
  // Until the first notes show on the neck and a fret bar has started.
  ASSERT_TRUE(f.run_until([&] {
    // The first fret bar starts on frame 90, so the wait lasts at least that long. The null test
    // must come before the note's visible flag is read.
    return f.game.runtime().live_count(trasto::kType) > 0 && f.next_note(1) &&
           f.next_note(1)->visible;
  }));
  const auto& c = f.renderer.commands();
  const Rgb grey{64, 64, 64}, plate{207, 216, 220}, red{255, 0, 0};
  // The two progress bars take their right edge from the present globals, so no frame may run
  // between the drawing and this table.
  const Shape shapes[] = {
      {"rail", Op::kBox, {-10, -380, 0}, {10, 800, 0}, 0, grey, 1, true},
      {"lane line", Op::kBox, {-2, -400, 0}, {2, 680, 0.5}, kNoTexture, kWhite, 1, true},
      {"neck", Op::kCylinder, {-20, 1, 800}, {500, 60, -400}, 8, kWhite, 1, true},
      {"panel", Op::kFloor, {-450, -1000, -296}, {930, -550, -299}, 9, kWhite, 1, true},
      {"backdrop", Op::kFloor, {-450, -1250, -298}, {930, 1014, -300}, 14, kWhite, 0.8, true},
      {"strip", Op::kFloor, {-200, -750, -292}, {680, -650, -292}, 10, kWhite, 1, true},
      {"passed bar",
       Op::kFloor,
       {-192, -748, -295},
       {f.g().Avance, -652, -295},
       kNoTexture,
       kBlack,
       1,
       true},
      {"hit bar",
       Op::kFloor,
       {-192, -748, -294},
       {f.g().AvanceAcierto, -652, -294},
       kNoTexture,
       {0, 128, 0},
       1,
       true},
      {"plate 1", Op::kBox, {-45, -45, 15.5}, {45, 45, 16}, 1, plate, 1, true},
      {"plate 2", Op::kBox, {-45, -45, 15.5}, {45, 45, 16}, 3, plate, 1, true},
      {"plate 3", Op::kBox, {-45, -45, 15.5}, {45, 45, 16}, 5, plate, 1, true},
      {"note", Op::kCylinder, {-45, -45, 0}, {45, 45, 15}, kNoTexture, red, 1, true},
      {"fret bar", Op::kBox, {-230, 0, 0}, {230, 15, 2}, 7, plate, 1, true},
  };
  // At least one match is enough here, as several notes or fret bars can be drawn with the same
  // shape.
  for (const Shape& s : shapes) EXPECT_GE(count(c, s), 1u) << s.what;
  // The rail and the lane line are picked by position, so they must stay the first two entries of
  // the table.
  EXPECT_EQ(count(c, shapes[0]), 2u) << "two rails";
  EXPECT_EQ(count(c, shapes[1]), 3u) << "three lane lines";

  const auto camera = std::find_if(c.begin(), c.end(), [](auto& d) { return d.op == Op::kCamera; });
  ASSERT_NE(camera, c.end());
  EXPECT_TRUE(same(camera->a, {240, 864, 550}));
  EXPECT_TRUE(same(camera->b, {240, 290, 0}));
  EXPECT_TRUE(same(camera->c, {0, 0, 1}));
  // Compares positions in the command list. The shape counts above already show that there are
  // shapes, so the search for the first one does not simply run to the end.
  EXPECT_LT(camera - c.begin(), std::find_if(c.begin(), c.end(),
                                             [](auto& d) {
                                               return d.op == Op::kBox || d.op == Op::kFloor ||
                                                      d.op == Op::kCylinder;
                                             }) -
                                    c.begin())
      << "the camera is set before any shape";
  // The six matches correspond to the six luz objects in the scene.
  const auto lights = std::count_if(c.begin(), c.end(), [](auto& d) {
    return d.op == Op::kPointLight && d.texture == 1 && d.a.z == 500 && d.value == 40000;
  });
  EXPECT_EQ(lights, 6);
  EXPECT_EQ(f.renderer.background(), hsv_colour(f.g().hue, 255, 200));
}

TEST(Scene, BackgroundHueRisesHalfAFramePerFrameWithoutBounds) {
  GameFixture f(1);
  f.frame();
  EXPECT_DOUBLE_EQ(f.g().hue, 1.5);
  // The hue starts at 1 and gains 0.5 per frame, so 508 frames in all give 1 + 254 = 255.
  f.frames(507);
  EXPECT_DOUBLE_EQ(f.g().hue, 255);
  f.frames(10);
  EXPECT_DOUBLE_EQ(f.g().hue, 260);
  // The stored hue keeps growing; the colour wraps by 256, so 260 is drawn as 4.
  EXPECT_EQ(f.renderer.background(), hsv_colour(4, 255, 200)) << "a hue above 255 wraps round";
}

TEST(Scene, FretBarStartsEveryNinetyFramesAndMovesTwelvePerFrame) {
  GameFixture f(1);
  f.frames(89);
  EXPECT_EQ(f.game.runtime().live_count(trasto::kType), 0u);
  f.frame();
  ASSERT_EQ(f.game.runtime().live_count(trasto::kType), 1u);
  const Object* first = f.game.runtime().first<trasto>();
  // A bar starts at -400 and already makes its first move in the frame that creates it.
  EXPECT_EQ(first->y, -400 + 12);
  f.frame({}, 500000);  // a long frame moves a fret bar no further
  EXPECT_EQ(first->y, -400 + 24);
  // The long frame counted as one, so this makes 90 + 1 + 88 = 179 frames. The next is the 180th
  // and starts the second bar.
  f.frames(88);
  EXPECT_EQ(f.game.runtime().live_count(trasto::kType), 1u);
  f.frame();
  EXPECT_EQ(f.game.runtime().live_count(trasto::kType), 2u);
}

// The ring half-sizes drawn in lane 1 in the frames from the hit on.
std::vector<double> ring_sizes(GameFixture& f, int frames) {
  std::vector<double> sizes;
  for (int i = 0; i < frames; ++i) {
    // The first pass reads the frame already drawn, the one with the hit, so six passes run five
    // new frames.
    if (i > 0) f.frame();
    for (const DrawCommand& c : f.renderer.commands()) {
      // Notes of lane 1 are red cylinders too, but theirs start at x -45 around a moved origin. A
      // ring is drawn around the lane's centre at x 96, so a corner at 46 means a half-size of 50.
      if (c.op == Op::kCylinder && c.colour == Rgb{255, 0, 0} && c.a.x != -45) {
        sizes.push_back(96 - c.a.x);
      }
    }
  }
  return sizes;
}

TEST(HitTarget, HitDrawsFiveRingsWideningByFive) {
  GameFixture f(1);
  LaneNote* note = nullptr;
  ASSERT_TRUE(f.run_until([&] {
    note = f.next_note(1);
    return note && note->y + 16 > 630;
  }));
  f.frame(GameFixture::down(96, note->y + 16));
  ASSERT_EQ(f.g().ContadorAciertos, 1);
  // Six frames are read for five rings, so a sixth ring would show up as an extra size. The first
  // is 45 + 5.
  EXPECT_EQ(ring_sizes(f, 6), (std::vector<double>{50, 55, 60, 65, 70}));
  EXPECT_EQ(f.g().efecto, 0);
  EXPECT_EQ(f.game.runtime().first<Cilindro>()->tamano, 45);
}

TEST(HitTarget, PlateShowsPressedUntilATouchIsLiftedOverIt) {
  GameFixture f(1);
  f.frame(GameFixture::down(240, 720, 1));
  const auto* target = f.game.runtime().first<Cilindro2>();
  EXPECT_EQ(target->presionado, 1);
  InputFrame lift_elsewhere;
  // Lifts the finger on the lane but at y 300, away from the plate at 720, which therefore stays
  // pressed.
  lift_elsewhere.touches.push_back({1, TouchChange::Kind::kUp, 240, 300, TouchSpace::kScenePlane});
  f.frame(lift_elsewhere);
  EXPECT_EQ(target->presionado, 1);
  EXPECT_EQ(f.g().efecto2, 0) << "pressing a target with no note starts no effect";
  // Device 1 is already up, so a second device presses the plate to provide a touch that can be
  // lifted over it.
  f.frame(GameFixture::down(240, 720, 2));
  InputFrame lift_over;
  lift_over.touches.push_back({2, TouchChange::Kind::kUp, 240, 720, TouchSpace::kScenePlane});
  f.frame(lift_over);
  EXPECT_EQ(target->presionado, 0);
}

}  // namespace
}  // namespace trastes
