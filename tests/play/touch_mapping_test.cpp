#include <gtest/gtest.h>

#include "common/lane_layout.h"
#include "platform/projection.h"
#include "play/cilindro.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

const DisplaySize kDisplays[] = {{540, 972}, {1080, 1920}, {768, 1024}, {1920, 1080}};

TEST(TouchMapping, PointWhereANoteIsDrawnMapsBackIntoItsFootprint) {
  for (const DisplaySize size : kDisplays) {
    GameFixture f(1);
    f.display = size;
    f.frame();  // the camera is set by the first draw
    ASSERT_TRUE(f.game.drawing().perspective_view());
    for (const double lane_x : {96.0, 240.0, 384.0}) {
      for (const double z : {0.0, 15.0}) {  // the note's foot and its top face
        const auto px = project_to_display(f.game.drawing().camera(), {lane_x, 700, z}, size);
        ASSERT_TRUE(px.has_value());
        EXPECT_GE((*px)[0], 0);
        EXPECT_LT((*px)[0], size.width_px);
        const Point p = f.game.display_to_plane((*px)[0], (*px)[1]);
        EXPECT_NEAR(p.x, lane_x, 45) << size.width_px << "x" << size.height_px << " z " << z;
        EXPECT_NEAR(p.y, 700, 45) << size.width_px << "x" << size.height_px << " z " << z;
      }
    }
    // Lane 1 is shown on the left.
    const auto left = project_to_display(f.game.drawing().camera(), {96, 700, 0}, size);
    const auto right = project_to_display(f.game.drawing().camera(), {384, 700, 0}, size);
    EXPECT_LT((*left)[0], (*right)[0]);
  }
}

TEST(TouchMapping, FlatScreensMapTheDisplayLinearlyOntoThePlane) {
  GameFixture f(0);  // the first menu
  f.frame();
  // 1080 x 1920 is a little wider than the plane: the plane is scaled by 1920 / 864 and shown
  // 1066.67 wide, with bars of 6.67 pixels left and right.
  f.display = {1080, 1920};
  const double bar = (1080 - 480 * 1920 / 864.0) / 2;
  const Point centre = f.game.display_to_plane(540, 960);
  EXPECT_NEAR(centre.x, 240, 1e-9);
  EXPECT_NEAR(centre.y, 432, 1e-9);
  const Point top_left = f.game.display_to_plane(bar, 0);
  EXPECT_NEAR(top_left.x, 0, 1e-9);
  EXPECT_NEAR(top_left.y, 0, 1e-9);
  const Point bottom_right = f.game.display_to_plane(1080 - bar, 1920);
  EXPECT_NEAR(bottom_right.x, 480, 1e-9);
  EXPECT_NEAR(bottom_right.y, 864, 1e-9);
}

TEST(TouchMapping, ScreenTapOnADrawnNoteHitsIt) {
  GameFixture f(3);
  f.display = {768, 1024};
  LaneNote* note = nullptr;
  ASSERT_TRUE(f.run_until([&] {
    note = f.next_note(3);
    return note && note->y + 20 > 660;
  }));
  const auto px = project_to_display(f.game.drawing().camera(), {384, note->y + 20, 15}, f.display);
  InputFrame tap;
  tap.touches.push_back(
      {2, TouchChange::Kind::kDown, (*px)[0], (*px)[1], TouchSpace::kDisplayPixels});
  f.frame(tap);
  EXPECT_EQ(f.g().ContadorAciertos, 1);
}

// Whether each lane's target shows as pressed, lane 1 first.
std::vector<int> pressed_targets(const GameFixture& f) {
  const Runtime& rt = f.game.runtime();
  return {rt.first<Cilindro>()->presionado, rt.first<Cilindro2>()->presionado,
          rt.first<Cilindro3>()->presionado};
}

TEST(TouchMapping, ALaneKeyHoldsItsLanesTargetUntilLetGo) {
  for (int lane = 0; lane < 3; ++lane) {
    GameFixture f(1);
    InputFrame press;
    press.touches.push_back(
        {1, TouchChange::Kind::kDown, double(lane), 0, TouchSpace::kLaneTarget});
    f.frame(press);
    const DeviceTouch& touch = f.game.runtime().touches().device(1);
    EXPECT_EQ(touch.press_position.x, kLaneX[lane]) << "lane " << lane;
    EXPECT_EQ(touch.press_position.y, kHitLineY) << "lane " << lane;
    std::vector<int> expected(3, 0);
    expected[static_cast<std::size_t>(lane)] = 1;
    EXPECT_EQ(pressed_targets(f), expected) << "lane " << lane;

    InputFrame let_go;
    let_go.touches.push_back({1, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition});
    f.frame(let_go);
    EXPECT_EQ(pressed_targets(f), std::vector<int>(3, 0)) << "lane " << lane << " let go";
  }
}

TEST(TouchMapping, ALaneKeyOfNoLaneTouchesNothing) {
  for (const double lane : {-1.0, 0.5, 3.0}) {
    GameFixture f(1);
    InputFrame press;
    press.touches.push_back({0, TouchChange::Kind::kDown, lane, 0, TouchSpace::kLaneTarget});
    f.frame(press);
    EXPECT_FALSE(f.game.runtime().touches().device(0).down) << "lane " << lane;
    EXPECT_EQ(pressed_targets(f), std::vector<int>(3, 0)) << "lane " << lane;
  }
}

}  // namespace
}  // namespace trastes
