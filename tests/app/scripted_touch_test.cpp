#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// The textures the three plates show in the last frame, lane by lane.
std::vector<int> plate_textures(const DrawListRecorder& renderer) {
  std::vector<int> out;
  for (const DrawCommand& c : renderer.commands()) {
    // The plates are the only boxes 0.5 thick lying at 15.5 to 16.
    if (c.op == DrawCommand::Op::kBox && c.a.z == 15.5 && c.b.z == 16) out.push_back(c.texture);
  }
  return out;
}

TEST(ScriptedTouches, ATapOnEachTargetPressesItsPlateAndItsLiftReleasesIt) {
  const char* lanes[] = {"96", "240", "384"};
  for (std::size_t lane = 0; lane < 3; ++lane) {
    SCOPED_TRACE(std::string("lane at x ") + lanes[lane]);
    const std::string tap = std::string("tap 0 ") + lanes[lane] + " 720\n";
    std::vector<int> pressed{1, 3, 5};
    pressed[lane] += 1;
    GameFixture down_frame(1);
    ASSERT_EQ(down_frame.run_script(tap + "frames 1\n"), RunEnd::kScript);
    EXPECT_EQ(plate_textures(down_frame.renderer), pressed);
    GameFixture later(1);
    ASSERT_EQ(later.run_script(tap + "frames 5\n"), RunEnd::kScript);
    EXPECT_EQ(plate_textures(later.renderer), (std::vector<int>{1, 3, 5}));
  }
}

TEST(ScriptedTouches, ALiftWithNoPositionReleasesThePlateWhereTheFingerIs) {
  GameFixture f(1);
  ASSERT_EQ(f.run_script("touch 2 384 720\nframes 3\n"), RunEnd::kScript);
  EXPECT_EQ(plate_textures(f.renderer), (std::vector<int>{1, 3, 6}));
  ASSERT_EQ(f.run_script("lift 2\nframes 1\n"), RunEnd::kScript);
  EXPECT_EQ(plate_textures(f.renderer), (std::vector<int>{1, 3, 5}));
}

TEST(ScriptedTouches, AutoplaySwitchedOffLiftsItsFingers) {
  // The frame of song 1's first hit: perfect play's finger goes down in it.
  GameFixture first(1);
  ASSERT_EQ(first.run_script("autoplay on\nuntil RoomResumen\n"), RunEnd::kScript);
  const auto hits = first.events("hit");
  ASSERT_FALSE(hits.empty());
  const std::int64_t hit_frame = hits.front()["frame"].integer();

  GameFixture f(1);
  const auto down = [&f] {
    int n = 0;
    for (int d = 0; d < kTouchDevices; ++d) n += f.game.runtime().touches().device(d).down;
    return n;
  };
  ASSERT_EQ(f.run_script("autoplay on\nframes " + std::to_string(hit_frame) +
                         "\nautoplay off\nframes 1\n"),
            RunEnd::kScript);
  EXPECT_EQ(down(), 0) << "no finger of perfect play stays on the glass";
}

// A finger that goes down and up between two frames (a quick tap on a phone) still works the
// controls that act while held.
struct QuickTap {
  const char* name;
  int song;              // 0: start on the first menu
  const char* before;    // script that brings the game to the control
  double x, y;           // the control
  const char* expected;  // screen entered by the tap, or "" when the game ends
};

class QuickTaps : public ::testing::TestWithParam<QuickTap> {};

TEST_P(QuickTaps, ADownAndUpWithinOneFrameWorksTheHeldControl) {
  const QuickTap& c = GetParam();
  GameFixture f(c.song);
  ASSERT_EQ(f.run_script(c.before), RunEnd::kScript);
  const std::string tap =
      "touch 0 " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nlift 0\nframes 2\n";
  const RunEnd end = f.run_script(tap);
  if (std::string(c.expected).empty()) {
    EXPECT_EQ(end, RunEnd::kGameEnded);
  } else {
    EXPECT_EQ(end, RunEnd::kScript);
    EXPECT_EQ(f.game.runtime().screen(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, QuickTaps,
    ::testing::Values(
        QuickTap{"RightArrow", 0, "frames 1\n", 425, 485, "Menu2"},
        QuickTap{"LeftArrow", 0, "tap 0 425 485\nuntil Menu2\nframes 1\n", 55, 485, "room1"},
        QuickTap{"Close", 0, "frames 1\n", 440, 40, ""},
        QuickTap{"Retry", 1, "autoplay on\nuntil RoomResumen\nautoplay off\n", 150, 600, "room3"}),
    [](const ::testing::TestParamInfo<QuickTap>& param) { return param.param.name; });

}  // namespace
}  // namespace trastes
