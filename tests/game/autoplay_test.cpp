#include "game/autoplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ticks.h"
#include "engine/geometry.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// Song 1 under way with every note parked far up the neck, so only the notes a test places count.
struct ParkedNotes {
  ParkedNotes() {
    f.frames(1);
    for (LaneNote* n : f.all_notes()) n->y = -100000;
  }
  // How far the notes move in a frame of `frame_us`.
  double move(std::int64_t frame_us) const {
    const Globals& g = f.game.globals();
    return g.velocidad * ticks_in(g.desired_fps, frame_us);
  }
  Object& target(int lane_number) const {
    return *f.game.runtime().instances(type_id(lane(lane_number).target)).front();
  }
  // Note `index` of lane `lane_number` with its bottom edge `gap` above the top of the lane's
  // target once a frame of `frame_us` has moved it (a negative gap: inside the target).
  LaneNote& place(int lane_number, std::size_t index, double gap, std::int64_t frame_us = 0) {
    LaneNote& n = *f.notes(lane_number).at(index);
    n.y = world_box(target(lane_number)).top - gap - n.footprint->bottom - move(frame_us);
    return n;
  }

  GameFixture f{1};
};

struct Case {
  std::string name;
  double gap;              // see ParkedNotes::place
  std::int64_t frame_us;   // the coming frame's length
  double shift_x = 0;      // the note moved sideways off its lane
  bool missed = false;     // the note is judged no more
  bool no_target = false;  // the lane's target is gone
  bool pressed = false;
};

TEST(Autoplay, PressesANoteWhenItWillOverlapItsTargetAfterTheComingFrame) {
  constexpr std::int64_t kStill = 0;
  constexpr std::int64_t kTenth = 100000;
  const std::vector<Case> cases = {
      {.name = "on the target", .gap = -kPieceSize, .frame_us = kStill, .pressed = true},
      {.name = "its bottom edge on the target's top edge", .gap = 0, .frame_us = kStill},
      {.name = "a hair into the target", .gap = -1e-9, .frame_us = kStill, .pressed = true},
      {.name = "reaching the target with the frame's move",
       .gap = -10,
       .frame_us = kTenth,
       .pressed = true},
      {.name = "short of the target after the frame's move", .gap = 10, .frame_us = kTenth},
      {.name = "level with the target, beside it",
       .gap = -kPieceSize,
       .frame_us = kStill,
       .shift_x = kPieceSize},
      {.name = "level with the target, half over it",
       .gap = -kPieceSize,
       .frame_us = kStill,
       .shift_x = kPieceSize / 2,
       .pressed = true},
      {.name = "on the target, missed", .gap = -kPieceSize, .frame_us = kStill, .missed = true},
      {.name = "where the target was", .gap = -kPieceSize, .frame_us = kStill, .no_target = true},
  };
  for (const Case& c : cases) {
    ParkedNotes p;
    ASSERT_GT(p.move(kTenth), 20) << "the moving cases need a frame that moves notes well";
    LaneNote& note = p.place(2, 0, c.gap, c.frame_us);
    note.x += c.shift_x;
    if (c.missed) note.activo = 0;
    if (c.no_target) p.f.game.runtime().remove(p.target(2));
    const auto points = autoplay_points(p.f.game, c.frame_us);
    if (!c.pressed) {
      EXPECT_TRUE(points.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(points.size(), 1u) << c.name;
    EXPECT_EQ(points[0].x, note.x) << c.name;
    EXPECT_DOUBLE_EQ(points[0].y, note.y + p.move(c.frame_us)) << c.name << ": after the move";
  }
}

TEST(Autoplay, NotesOnOneAnotherShareAPointAndNoMoreThanFourFingersGoDown) {
  ParkedNotes p;
  const LaneNote& a = p.place(1, 0, -kPieceSize);
  const LaneNote& b = p.place(1, 1, -kPieceSize + 20);
  p.place(2, 0, -kPieceSize);
  const LaneNote& c = p.place(2, 1, -kPieceSize);  // on the one before it
  const LaneNote& d = p.place(3, 0, -kPieceSize + 30);
  p.place(3, 1, -kPieceSize + 40);  // a fifth place, for which no finger is left
  const auto points = autoplay_points(p.f.game, 0);
  ASSERT_EQ(points.size(), 4u);
  const LaneNote* expected[] = {&a, &b, &c, &d};
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, expected[i]->x) << i;
    EXPECT_EQ(points[i].y, expected[i]->y) << i;
  }
}

}  // namespace
}  // namespace trastes
