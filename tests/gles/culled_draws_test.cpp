// What the GL renderer leaves out of a frame (the shapes that lie wholly outside the view), and
// how it counts the draw calls of a frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/gles_renderer.h"
#include "platform/projection.h"
#include "tests/gles/gl_test_support.h"

namespace trastes {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr CameraView kGameCamera{{240, 864, 550}, {240, 290, 0}, {0, 0, 1}};

class CulledDrawsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can use
    // renderer_ without checking it for null.
    if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
    assets_ = std::make_unique<testing::TestAssets>();
    renderer_ = std::make_unique<GlesRenderer>(assets_->dir());
    renderer_->set_display_size({testing::kWindowWidth, testing::kWindowHeight});
  }

  // Begins a frame seen through the game screen's camera.
  void begin_game_view() {
    renderer_->begin_frame(kBlue);
    renderer_->start_3d();
    renderer_->set_perspective(true);
    renderer_->set_camera(kGameCamera.eye, kGameCamera.target, kGameCamera.up);
    // Some cases below translate and leave the transform set; this keeps it from reaching the next
    // case's shape.
    renderer_->transform_reset();
  }

  // The colour of the pixel showing scene point `p` in the frame last ended.
  Rgb seen(Vec3 p) {
    int width = 0, height = 0;
    // Has to come before the projection, which needs the width and height filled in here.
    const std::vector<std::uint8_t> pixels = renderer_->read_pixels(width, height);
    const auto px = project_to_display(kGameCamera, p, {width, height});
    // The ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded here and the next line leaves before an empty px is read.
    EXPECT_TRUE(px.has_value());
    if (!px) return {};
    // The cast drops the fraction, which picks the pixel that contains the point. A negative
    // coordinate would not survive it, so `p` has to lie within the display.
    const auto x = static_cast<std::size_t>((*px)[0]), y = static_cast<std::size_t>((*px)[1]);
    const std::uint8_t* at = pixels.data() + (y * static_cast<std::size_t>(width) + x) * 4;
    return {at[0], at[1], at[2]};
  }

  // Declared before renderer_, so that the folder is deleted only after the renderer that was
  // given it is gone.
  std::unique_ptr<testing::TestAssets> assets_;
  std::unique_ptr<GlesRenderer> renderer_;
};

struct ShapeCase {
  std::string name;
  std::function<void(Renderer&)> draw;
  bool drawn;
};

TEST_F(CulledDrawsTest, ShapesWhollyOutsideTheViewCostNoDrawCall) {
  // The fret bar's shape, 460 × 15 × 2, across the neck at y.
  const auto fret_bar = [](double y) {
    // Captures y by copy: the returned function runs long after fret_bar's own parameter is gone.
    return [y](Renderer& r) {
      r.transform_translate(240, y, 0);
      r.draw_box({-230, 0, 0}, {230, 15, 2}, kNoTexture, 1, 1);
    };
  };
  const ShapeCase cases[] = {
      {"a note on the hit line",
       [](Renderer& r) {
         r.draw_cylinder({51, 675, 0}, {141, 765, 15}, kNoTexture, 1, 1, 24);
       },
       true},
      {"a fret bar down the neck", fret_bar(500), true},
      {"a fret bar gone by, behind the camera", fret_bar(1300), false},
      {"a fret bar beyond the far plane", fret_bar(-2000), false},
      {"a box across the left edge",
       [](Renderer& r) {
         r.draw_box({-400, 280, 0}, {100, 300, 10}, kNoTexture, 1, 1);
       },
       true},
      {"a box beyond the left edge",
       [](Renderer& r) {
         r.draw_box({-3000, 280, 0}, {-2900, 300, 10}, kNoTexture, 1, 1);
       },
       false},
      {"a box beyond the right edge",
       [](Renderer& r) {
         r.draw_box({2900, 280, 0}, {3000, 300, 10}, kNoTexture, 1, 1);
       },
       false},
      {"a cylinder high above the view",
       [](Renderer& r) {
         r.draw_cylinder({200, 300, 5000}, {280, 380, 5100}, 1, 1, 1, 24);
       },
       false},
      {"a floor from behind the camera to the hit line",
       [](Renderer& r) {
         // The plane through the eye, square to the view, cuts the ground at about y = 1391. The
         // edge at y = 720 is some 484 units ahead of the eye and the one at y = 2000 some 440
         // behind it, so corners behind the eye alone must not get a shape dropped.
         r.draw_floor({0, 720, 0}, {480, 2000, 0}, kNoTexture, 1, 1);
       },
       true},
      {"a floor wider than the view, all behind the camera",
       [](Renderer& r) {
         r.draw_floor({-5000, 2000, 0}, {5000, 3000, 0}, kNoTexture, 1, 1);
       },
       false},
      // Behind the camera as given, brought into view by the transform.
      {"a box moved into view",
       [](Renderer& r) {
         // Moves the box from y = 1500 to y = 500, so the decision has to rest on the transformed
         // corners, not on those passed in.
         r.transform_translate(0, -1000, 0);
         r.draw_box({10, 1500, 0}, {470, 1515, 2}, kNoTexture, 1, 1);
       },
       true},
  };
  for (const ShapeCase& c : cases) {
    begin_game_view();
    c.draw(*renderer_);
    renderer_->end_frame();
    // Each case has a frame to itself, so the count is that of its one shape: a whole box or
    // cylinder is expected to cost a single call, however many faces it has.
    EXPECT_EQ(renderer_->draw_calls_last_frame(), c.drawn ? 1 : 0) << c.name;
  }
}

// Guards against culling by looking for a corner in view: no corner of this floor is, yet it fills
// the display.
TEST_F(CulledDrawsTest, AFloorCoveringTheWholeViewIsDrawn) {
  // Its corners lie behind the camera and beyond the far plane, each also beyond a side.
  begin_game_view();
  renderer_->set_colour(kRed);
  renderer_->draw_floor({-5000, -5000, 0}, {5000, 5000, 0}, kNoTexture, 1, 1);
  renderer_->end_frame();
  EXPECT_EQ(renderer_->draw_calls_last_frame(), 1);
  // The background is pure blue and the floor pure red, so full red without blue at these points
  // proves that the floor was really painted, not just counted.
  for (const Vec3 p : {Vec3{240, 720, 0}, Vec3{240, 0, 0}, Vec3{0, 400, 0}, Vec3{480, 400, 0}}) {
    const Rgb got = seen(p);
    EXPECT_EQ(got.r, 255) << p.x << ", " << p.y;
    EXPECT_EQ(got.b, 0) << p.x << ", " << p.y;
  }
}

TEST_F(CulledDrawsTest, FlatScreensLeaveOutShapesOffThePlane) {
  renderer_->begin_frame(kBlue);
  renderer_->start_3d();
  renderer_->set_perspective(false);
  renderer_->draw_box({100, 100, 0}, {200, 200, 10}, kNoTexture, 1, 1);
  renderer_->draw_box({-1000, 100, 0}, {-900, 200, 10}, kNoTexture, 1, 1);
  // On this display the plane is 480 × 864 units (540 and 972 pixels at 1.125 each), so y = 1000
  // is below its bottom edge. Only the first box is left to count.
  renderer_->draw_floor({100, 1000, 0}, {200, 1100, 0}, kNoTexture, 1, 1);
  renderer_->end_frame();
  EXPECT_EQ(renderer_->draw_calls_last_frame(), 1);
}

TEST_F(CulledDrawsTest, EachFrameCountsItsOwnDrawCallsNotTheOverlayOverIt) {
  // SetUp has already built the renderer, but the image only has to be there by the time
  // draw_background_image asks for it.
  assets_->write_png("images/1.png", 1, 1, {255, 0, 0, 255});
  renderer_->begin_frame(kBlue);
  renderer_->set_colour(kRed);
  renderer_->draw_rectangle(20, 20, 120, 120, false);  // one quad
  renderer_->draw_rectangle(20, 200, 120, 300, true);  // an outline: a quad for each side
  renderer_->draw_text(20, 400, "AB");                 // one draw for the whole line
  renderer_->draw_background_image(1);
  renderer_->end_frame();
  // 1 for the filled rectangle, 4 for the outline, 1 for the text and 1 for the background image.
  EXPECT_EQ(renderer_->draw_calls_last_frame(), 7);

  renderer_->begin_overlay();
  renderer_->overlay_rectangle(0, 0, 100, 100, kRed, 0.5);
  renderer_->overlay_text(0, 0, 1, "PAUSA", kRed);
  renderer_->show();
  EXPECT_EQ(renderer_->draw_calls_last_frame(), 7);

  renderer_->begin_frame(kBlue);
  renderer_->end_frame();
  // Clearing to the background colour is not a draw call, and nothing of the overlay is carried
  // into the next frame's count.
  EXPECT_EQ(renderer_->draw_calls_last_frame(), 0);
}

}  // namespace
}  // namespace trastes
