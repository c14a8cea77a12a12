// Which shapes of a scene drawn again and again stand still, and when their layer is drawn again.
#include "platform/gles/still_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace trastes {
namespace {

using Op = DrawCommand::Op;
using Use = StillShapes::Use;

DrawnShape box(double x, int texture = 1) {
  DrawnShape s;
  s.shape.op = Op::kBox;
  s.shape.a = {x, 0, 0};
  s.shape.b = {x + 10, 10, 1};
  s.shape.texture = texture;
  return s;
}

DrawnShape note(double y) {
  DrawnShape s;
  s.shape.op = Op::kCylinder;
  s.shape.a = {0, y, 0};
  s.shape.b = {90, y + 90, 15};
  s.shape.glide = {4, 0};
  return s;
}

std::vector<char> layer_of(StillShapes& still, const std::vector<DrawnShape>& shapes, Use& use) {
  std::vector<char> in_layer;
  use = still.take(shapes, in_layer);
  return in_layer;
}

TEST(StillShapes, TheLayerHoldsWhatStayedTheSameSinceTheSceneBeganAndNothingThatMoves) {
  StillShapes still;
  Use use{};
  // The first list of a scene: nothing is known to stand still yet.
  EXPECT_EQ(layer_of(still, {box(0), note(10), box(20)}, use), (std::vector<char>{0, 0, 0}));
  EXPECT_EQ(use, Use::kNone);
  // Drawn the same again: the layer is made of the boxes; the note, which moves, stays out even
  // where it happens to stand where it stood.
  EXPECT_EQ(layer_of(still, {box(0), note(10), box(20)}, use), (std::vector<char>{1, 0, 1}));
  EXPECT_EQ(use, Use::kRedraw);
  // The notes move on, a ring comes: the layer stands as it was drawn.
  EXPECT_EQ(layer_of(still, {box(0), box(5, 2), note(30), note(60), box(20)}, use),
            (std::vector<char>{1, 0, 0, 0, 1}));
  EXPECT_EQ(use, Use::kKeep);
}

TEST(StillShapes, AShapeThatChangesIsLeftOutFromThenOnAndTheLayerDrawnAgainOnce) {
  StillShapes still;
  Use use{};
  layer_of(still, {box(0), box(20), box(40)}, use);
  layer_of(still, {box(0), box(20), box(40)}, use);
  // The middle one changes (a target pressed): the layer is drawn again without it.
  EXPECT_EQ(layer_of(still, {box(0), box(20, 2), box(40)}, use), (std::vector<char>{1, 0, 1}));
  EXPECT_EQ(use, Use::kRedraw);
  // Back as it was (released), it stays out: pressing it again costs no layer.
  EXPECT_EQ(layer_of(still, {box(0), box(20), box(40)}, use), (std::vector<char>{1, 0, 1}));
  EXPECT_EQ(use, Use::kKeep);
  EXPECT_EQ(layer_of(still, {box(0), box(20, 2), box(40)}, use), (std::vector<char>{1, 0, 1}));
  EXPECT_EQ(use, Use::kKeep);
  // The same shape drawn in another order is another picture: found only after the last one.
  EXPECT_EQ(layer_of(still, {box(40), box(0)}, use), (std::vector<char>{0, 1}));
  EXPECT_EQ(use, Use::kRedraw);
}

TEST(StillShapes, ANewSceneStartsOverAndOneWhereEverythingChangedIsTriedAfresh) {
  StillShapes still;
  Use use{};
  layer_of(still, {box(0), box(20)}, use);
  layer_of(still, {box(0), box(20)}, use);
  // Nothing of the old layer is left: what stands now is tried in the next list.
  EXPECT_EQ(layer_of(still, {box(100), box(120)}, use), (std::vector<char>{0, 0}));
  EXPECT_EQ(use, Use::kNone);
  EXPECT_EQ(layer_of(still, {box(100), box(120)}, use), (std::vector<char>{1, 1}));
  EXPECT_EQ(use, Use::kRedraw);
  // A scene begun again (a menu in between) starts from nothing, however alike.
  still.forget();
  EXPECT_EQ(layer_of(still, {box(100), box(120)}, use), (std::vector<char>{0, 0}));
  EXPECT_EQ(use, Use::kNone);
}

TEST(StillShapes, OnlyScenesDrawnWhollyInDepthAreLayered) {
  struct Case {
    const char* what;
    bool in_3d;
    std::vector<Op> ops;
    bool layered;
  };
  const Case cases[] = {
      {"the game screen's shapes", true, {Op::kCamera, Op::kBox, Op::kFloor, Op::kCylinder}, true},
      {"3D begun in the list", false, {Op::kStart3d, Op::kBox}, true},
      {"nothing drawn", true, {Op::kCamera}, false},
      {"a box after 3D ended", true, {Op::kBox, Op::kEnd3d, Op::kBox}, false},
      {"text over the scene", true, {Op::kBox, Op::kText}, false},
      {"a rectangle", true, {Op::kBox, Op::kRectangle}, false},
      {"an image", true, {Op::kImage, Op::kBox}, false},
      {"a menu's background", false, {Op::kBackgroundImage, Op::kRectangle}, false},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.start.in_3d = c.in_3d;
    for (const Op op : c.ops) list.commands.push_back({.op = op});
    EXPECT_EQ(drawn_in_depth(list), c.layered) << c.what;
  }
}

}  // namespace
}  // namespace trastes
