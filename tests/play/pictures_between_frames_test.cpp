#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/draws_json.h"
#include "common/ticks.h"
#include "game/autoplay.h"
#include "play/cilindro.h"
#include "play/scenery.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// A frame of perfect play lasting `elapsed_us`, as the script's autoplay plays it: a quick tap
// on a device of its own at each point.
FrameOutcome autoplay_frame(GameFixture& f, std::int64_t elapsed_us) {
  InputFrame input;
  const std::vector<Point> points = autoplay_points(f.game, elapsed_us);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int device = static_cast<int>(i);
    input.touches.push_back(
        {device, TouchChange::Kind::kDown, points[i].x, points[i].y, TouchSpace::kScenePlane});
    input.touches.push_back(
        {device, TouchChange::Kind::kUp, points[i].x, points[i].y, TouchSpace::kScenePlane});
  }
  return f.frame(input, elapsed_us);
}

constexpr std::int64_t kFrameUs = 33'333;  // a frame of song 7, at 30 a second

// Song 7 played perfectly until its neck holds notes, fret bars and a widening ring.
class PicturesBetweenFrames : public ::testing::Test {
 protected:
  PicturesBetweenFrames() : f(7) {
    for (int i = 0; i < 2000 && !ready(); ++i) autoplay_frame(f, kFrameUs);
  }
  bool ready() {
    const bool ring = f.g().efecto + f.g().efecto2 + f.g().efecto3 > 0;
    std::size_t shown = 0;
    for (const LaneNote* n : f.all_notes()) shown += n->visible ? 1 : 0;
    return ring && shown >= 3 && f.game.runtime().live_count(trasto::kType) >= 2;
  }
  // Where every object stands, by id.
  std::map<ObjectId, double> places() const {
    std::map<ObjectId, double> out;
    for (const auto& o : f.game.runtime().objects()) out[o->id()] = o->y;
    return out;
  }
  // How wide each target's ring is.
  std::vector<double> rings() const {
    std::vector<double> out;
    for (const auto& o : f.game.runtime().objects()) {
      if (const auto* t = dynamic_cast<const HitTarget*>(o.get())) out.push_back(t->tamano);
    }
    return out;
  }
  GameFixture f;
};

TEST_F(PicturesBetweenFrames, SlideTheNotesAndFretBarsOnAndChangeNothingElse) {
  ASSERT_TRUE(ready());
  const DrawList frame_list = f.renderer.list();
  const std::vector<DrawCommand>& frame = frame_list.commands;
  const auto stood = places();
  const auto rings_before = rings();
  const Globals globals_before = f.g();
  std::size_t visible_notes = 0;
  for (const LaneNote* n : f.all_notes()) visible_notes += n->visible ? 1 : 0;
  const std::size_t bars = f.game.runtime().live_count(trasto::kType);

  const std::int64_t elapsed_us = 12'345;
  const DrawList& between_list = f.game.picture_between(elapsed_us);
  const std::vector<DrawCommand>& between = between_list.commands;

  const double note_step = f.g().velocidad * ticks_in(f.g().desired_fps, elapsed_us);
  const double bar_step = 12.0 * static_cast<double>(elapsed_us) / (1e6 / 30);
  ASSERT_EQ(between.size(), frame.size());
  int notes_moved = 0, bars_moved = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const DrawCommand& a = frame[i];
    const DrawCommand& b = between[i];
    if (a.op == DrawCommand::Op::kTranslate && a.a.y != b.a.y) {
      const double moved = b.a.y - a.a.y;
      if (std::abs(moved - note_step) < 1e-9) {
        ++notes_moved;
      } else {
        EXPECT_NEAR(moved, bar_step, 1e-9) << "command " << i;
        ++bars_moved;
      }
      EXPECT_EQ(a.a.x, b.a.x);
      EXPECT_EQ(a.a.z, b.a.z);
      continue;
    }
    EXPECT_TRUE(a == b) << "command " << i;
  }
  EXPECT_EQ(notes_moved, static_cast<int>(visible_notes));
  EXPECT_EQ(bars_moved, static_cast<int>(bars));
  EXPECT_EQ(between_list.background, frame_list.background);
  EXPECT_EQ(between_list.start, frame_list.start);
  EXPECT_EQ(f.renderer.list(), frame_list) << "the frame's own list stays as it was drawn";

  // Nothing was written back: every object stands where it stood, the rings as wide.
  EXPECT_EQ(places(), stood);
  EXPECT_EQ(rings(), rings_before);
  EXPECT_EQ(f.g().hue, globals_before.hue);
  EXPECT_EQ(f.g().ContadorAciertos, globals_before.ContadorAciertos);
  EXPECT_EQ(f.g().Avance, globals_before.Avance);
  EXPECT_EQ(f.g().AvanceAcierto, globals_before.AvanceAcierto);

  // The next frame, as long as the time drawn, brings each note to where it was drawn.
  std::map<ObjectId, double> drawn_at;
  for (const LaneNote* n : f.all_notes()) drawn_at[n->id()] = n->y + note_step;
  f.frame({}, elapsed_us);
  std::size_t compared = 0;
  for (const LaneNote* n : f.all_notes()) {
    if (!drawn_at.count(n->id())) continue;
    EXPECT_NEAR(n->y, drawn_at[n->id()], 0.5);
    ++compared;
  }
  EXPECT_GE(compared, visible_notes);
}

// Pictures between every frame leave the game to play exactly as it would have without them.
TEST(PicturesBetweenFramesRun, LeaveEveryEventAndFrameAsWithout) {
  GameFixture plain(7), smooth(7);
  for (int i = 0; i < 1500; ++i) {
    autoplay_frame(plain, kFrameUs);
    autoplay_frame(smooth, kFrameUs);
    smooth.game.picture_between(kFrameUs / 3);
    smooth.game.picture_between(2 * kFrameUs / 3);
    if (i % 100 == 0) {
      smooth.frame({}, kFrameUs);
      plain.frame({}, kFrameUs);
      smooth.game.picture_between(kFrameUs / 2);
      smooth.frame({}, kFrameUs);
      plain.frame({}, kFrameUs);
      EXPECT_EQ(draws_json(smooth.renderer.list()), draws_json(plain.renderer.list()));
    }
  }
  ASSERT_GT(plain.events("hit").size(), 100u);
  EXPECT_EQ(smooth.lines, plain.lines);
}

}  // namespace
}  // namespace trastes
