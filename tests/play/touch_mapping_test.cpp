#include <gtest/gtest.h>

#include <sstream>

#include "common/lane_layout.h"
#include "platform/projection.h"
#include "play/cilindro.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// Phones, a tablet and a desktop window, tall and wide, and the plane's own shape.
const DisplaySize kDisplays[] = {{412, 915},  {390, 844},   {360, 800}, {820, 1180},
                                 {1280, 800}, {1080, 1920}, {540, 972}};

::testing::Message on(DisplaySize size) {
  return ::testing::Message() << size.width_px << " x " << size.height_px;
}

TEST(TouchMapping, PointWhereANoteIsDrawnMapsBackIntoItsFootprint) {
  for (const DisplaySize size : kDisplays) {
    SCOPED_TRACE(on(size));
    GameFixture f(1);
    f.display = size;
    f.frame();  // the camera is set by the first draw
    ASSERT_TRUE(f.game.camera().has_value());
    for (const double lane_x : kLaneX) {
      for (const double z : {0.0, 15.0}) {  // the note's foot and its top face
        const auto px = project_to_display(*f.game.camera(), {lane_x, 700, z}, size);
        ASSERT_TRUE(px.has_value());
        EXPECT_GE((*px)[0], 0);
        EXPECT_LT((*px)[0], size.width_px);
        const Point p = f.game.display_to_plane((*px)[0], (*px)[1]);
        EXPECT_NEAR(p.x, lane_x, 45) << "z " << z;
        EXPECT_NEAR(p.y, 700, 45) << "z " << z;
      }
    }
    // Lane 1 is shown on the left.
    const auto left = project_to_display(*f.game.camera(), {96, 700, 0}, size);
    const auto right = project_to_display(*f.game.camera(), {384, 700, 0}, size);
    EXPECT_LT((*left)[0], (*right)[0]);
  }
}

TEST(TouchMapping, TheCameraFillsTheDisplayAroundThePlanesView) {
  const CameraView camera{{240, 864, 550}, {240, 290, 0}, {0, 0, 1}};
  const DisplaySize plane_shaped{480, 864};
  for (const DisplaySize size : kDisplays) {
    SCOPED_TRACE(on(size));
    const Viewport vp = letterbox(size);
    // The plane's rectangle shows the scene as a display of the plane's own shape does: the
    // rails of both sides, their outer edges, from the hit line to the far end, whatever the
    // display's shape.
    for (const Vec3 p : {Vec3{-10, kHitLineY, 0}, Vec3{490, kHitLineY, 0}, Vec3{-10, -380, 0},
                         Vec3{490, -380, 0}, Vec3{240, 720, 15}}) {
      const auto seen = project_to_display(camera, p, size);
      const auto shaped = project_to_display(camera, p, plane_shaped);
      ASSERT_TRUE(seen && shaped);
      EXPECT_NEAR((*seen)[0], vp.x + (*shaped)[0] / kPlaneWidth * vp.width, 1e-6);
      EXPECT_NEAR((*seen)[1], vp.y + (*shaped)[1] / kPlaneHeight * vp.height, 1e-6);
      EXPECT_TRUE((*seen)[0] >= 0 && (*seen)[0] <= size.width_px && (*seen)[1] >= 0 &&
                  (*seen)[1] <= size.height_px)
          << p.x << ", " << p.y << " drawn at " << (*seen)[0] << ", " << (*seen)[1];
    }
    // Beyond the rectangle the view goes on: the display's bottom edge sees nearer the player
    // than the rectangle's, and its top edge further up the neck, or over the horizon.
    const double middle = size.width_px / 2.0;
    const auto rectangle_top = cast_to_plane(camera, middle, vp.y, size);
    const auto rectangle_bottom = cast_to_plane(camera, middle, vp.y + vp.height, size);
    const auto display_top = cast_to_plane(camera, middle, 0, size);
    const auto display_bottom = cast_to_plane(camera, middle, size.height_px, size);
    ASSERT_TRUE(rectangle_top && rectangle_bottom && display_bottom);
    if (vp.y < 1) continue;  // no taller than the plane: nothing more above or below
    EXPECT_GT((*display_bottom)[1], (*rectangle_bottom)[1] + 10);
    if (display_top) {
      EXPECT_LT((*display_top)[1], (*rectangle_top)[1] - 10);
    }
  }
}

TEST(TouchMapping, FlatScreensMapTheDisplayLinearlyOntoThePlane) {
  GameFixture f(0);  // the first menu
  f.frame();
  // 1080 x 1920 is a little wider than the plane: the plane is scaled by 1920 / 864 and shown
  // 1066.67 wide, centred, the background 6.67 pixels beyond it left and right.
  f.display = {1080, 1920};
  const double margin = (1080 - 480 * 1920 / 864.0) / 2;
  const Point centre = f.game.display_to_plane(540, 960);
  EXPECT_NEAR(centre.x, 240, 1e-9);
  EXPECT_NEAR(centre.y, 432, 1e-9);
  const Point top_left = f.game.display_to_plane(margin, 0);
  EXPECT_NEAR(top_left.x, 0, 1e-9);
  EXPECT_NEAR(top_left.y, 0, 1e-9);
  const Point bottom_right = f.game.display_to_plane(1080 - margin, 1920);
  EXPECT_NEAR(bottom_right.x, 480, 1e-9);
  EXPECT_NEAR(bottom_right.y, 864, 1e-9);
}

TEST(TouchMapping, AScreenTapOnADrawnNoteHitsItOnEveryDisplay) {
  for (const DisplaySize size : kDisplays) {
    SCOPED_TRACE(on(size));
    GameFixture f(3);
    f.display = size;
    int hits = 0;
    // A note of each lane in turn, tapped where its top face is drawn once it is over its
    // target, as a finger on the glass would.
    for (int lane = 1; lane <= 3; ++lane) {
      LaneNote* note = nullptr;
      ASSERT_TRUE(f.run_until([&] {
        note = f.next_note(lane);
        return note && note->y >= kHitLineY - 40;
      })) << "lane "
          << lane;
      const auto px = project_to_display(*f.game.camera(), {kLaneX[lane - 1], note->y, 15}, size);
      ASSERT_TRUE(px.has_value());
      ASSERT_TRUE((*px)[0] >= 0 && (*px)[0] < size.width_px && (*px)[1] >= 0 &&
                  (*px)[1] < size.height_px)
          << (*px)[0] << ", " << (*px)[1];
      std::ostringstream tap;
      tap << "screen-tap 0 " << (*px)[0] << " " << (*px)[1] << "\nframes 2\n";
      ASSERT_EQ(f.run_script(tap.str()), RunEnd::kScript);
      EXPECT_EQ(f.g().ContadorAciertos, ++hits) << "lane " << lane;
    }
  }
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
