// Frames drawn at a lower resolution than the display's and stretched onto it: the picture lands
// where it does at the full resolution, the window and the screenshots show it at the display's
// size, and the plane never gets fewer pixels than it has units.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gles/gles_renderer.h"
#include "platform/projection.h"
#include "tests/gles/frame_pixels.h"
#include "tests/gles/gl_test_support.h"

namespace trastes {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kYellow;
using testing::Pixel;
using testing::TestAssets;

class LoweredResolutionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
    assets_ = std::make_unique<TestAssets>();
    // Image 15: red and green over blue and yellow.
    assets_->write_png("images/15.png", 2, 2, testing::kFourColourImage);
    renderer_ = std::make_unique<GlesRenderer>(assets_->dir());
  }
  void TearDown() override { renderer_.reset(); }

  // The display `display`, drawn at `scale` from the next frame on.
  void show_on(DisplaySize display, double scale) {
    display_ = display;
    renderer_->set_display_size(display);
    renderer_->set_resolution_scale(scale);
  }

  void read() { frame_ = renderer_->read_pixels(width_, height_); }

  Pixel at(int x, int y) const {
    EXPECT_TRUE(x >= 0 && x < width_ && y >= 0 && y < height_) << x << ", " << y;
    const std::uint8_t* p = frame_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
  }

  // The display pixel showing point (x, y) of the plane.
  Pixel plane(double x, double y) const {
    const Viewport vp = letterbox(display_);
    const double s = vp.width / kPlaneWidth;
    return at(static_cast<int>(vp.x + x * s), static_cast<int>(vp.y + y * s));
  }

  std::unique_ptr<TestAssets> assets_;
  std::unique_ptr<GlesRenderer> renderer_;
  DisplaySize display_;
  std::vector<std::uint8_t> frame_;
  int width_ = 0;
  int height_ = 0;
};

struct SizeCase {
  DisplaySize display;
  double lowest;
  DisplaySize drawn;  // at any scale below the lowest
};

TEST_F(LoweredResolutionTest, ThePlaneKeepsAPixelPerUnitHoweverLowTheScaleAsked) {
  const SizeCase cases[] = {
      {{1080, 1920}, 0.45, {486, 864}},       // the plane is 1066.7 pixels wide
      {{540, 972}, 480.0 / 540, {480, 864}},  // the plane fills it
      {{800, 972}, 480.0 / 540, {712, 864}},  // bars at the sides
      {{400, 720}, 1, {400, 720}},            // smaller than the plane: never lowered
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.display.width_px << " x " << c.display.height_px);
    show_on(c.display, 0.1);
    EXPECT_DOUBLE_EQ(renderer_->lowest_resolution_scale(), c.lowest);
    renderer_->begin_frame(kBlue);
    renderer_->end_frame();
    EXPECT_EQ(renderer_->internal_size().width_px, c.drawn.width_px);
    EXPECT_EQ(renderer_->internal_size().height_px, c.drawn.height_px);
    renderer_->set_resolution_scale(2);
    renderer_->begin_frame(kBlue);
    EXPECT_EQ(renderer_->internal_size().width_px, c.display.width_px) << "never above the display";
    EXPECT_EQ(renderer_->internal_size().height_px, c.display.height_px);
  }
}

struct PictureCase {
  DisplaySize display;
  double scale;
  std::vector<std::array<int, 2>> beyond_plane;  // display pixels around the plane
};

// The plane's corners, a strip along its top and the background around the plane all show where
// the full resolution shows them, at the display's size; only the edges between them soften.
TEST_F(LoweredResolutionTest, ALoweredFrameFillsTheDisplayAsTheFullOneDoes) {
  const PictureCase cases[] = {
      {{1080, 1920}, 0.45, {{2, 960}, {1077, 960}, {2, 20}}},
      {{1080, 1920}, 0.7, {{2, 960}, {1077, 960}, {2, 20}}},
      {{800, 972}, 0.9, {{60, 486}, {740, 486}, {125, 5}}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.display.width_px << " x " << c.display.height_px << " at " << c.scale);
    show_on(c.display, c.scale);
    renderer_->begin_frame(kBlue);
    renderer_->set_colour(kRed);
    renderer_->draw_rectangle(-100, 0, 580, 20, false);  // clipped to the plane
    renderer_->end_frame();
    EXPECT_LT(renderer_->internal_size().width_px, c.display.width_px);
    read();
    ASSERT_EQ(width_, c.display.width_px);
    ASSERT_EQ(height_, c.display.height_px);
    EXPECT_TRUE(plane(3, 10).is(kRed)) << plane(3, 10);
    EXPECT_TRUE(plane(477, 10).is(kRed)) << plane(477, 10);
    EXPECT_TRUE(plane(240, 17).is(kRed)) << plane(240, 17);
    EXPECT_TRUE(plane(240, 23).is(kBlue)) << plane(240, 23);
    EXPECT_TRUE(plane(3, 861).is(kBlue)) << plane(3, 861);
    EXPECT_TRUE(plane(477, 861).is(kBlue)) << plane(477, 861);
    for (const auto& [x, y] : c.beyond_plane) EXPECT_TRUE(at(x, y).is(kBlue)) << at(x, y);
  }
}

// The window shows the frame stretched with linear filtering, and a screenshot reads exactly
// what the window shows.
TEST_F(LoweredResolutionTest, TheWindowAndTheScreenshotShowTheSameStretchedFrame) {
  // Drawn at 480 × 864, a pixel to a unit, and stretched by 1.125.
  show_on({testing::kWindowWidth, testing::kWindowHeight}, 0.5);
  renderer_->begin_frame(kBlue);
  renderer_->set_colour(kRed);
  renderer_->draw_rectangle(4, 0, 240, 432, false);
  renderer_->end_frame();
  ASSERT_EQ(renderer_->internal_size().width_px, 480);
  read();
  std::vector<std::uint8_t> window(frame_.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  int differing = 0;
  for (int y = 0; y < height_; ++y) {
    // The window's framebuffer has its bottom row first.
    const std::uint8_t* shown = window.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    const std::uint8_t* shot = frame_.data() + static_cast<std::size_t>(y) * row;
    for (std::size_t i = 0; i < row; ++i) differing += shown[i] != shot[i] ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  // Where the full resolution puts the rectangle: display x 4.5 to 270, y 0 to 486.
  EXPECT_TRUE(at(2, 200).is(kBlue)) << at(2, 200);
  EXPECT_TRUE(at(8, 200).is(kRed)) << at(8, 200);
  EXPECT_TRUE(at(266, 200).is(kRed)) << at(266, 200);
  EXPECT_TRUE(at(274, 200).is(kBlue)) << at(274, 200);
  EXPECT_TRUE(at(100, 482).is(kRed)) << at(100, 482);
  EXPECT_TRUE(at(100, 490).is(kBlue)) << at(100, 490);
  // Display pixel 4 falls halfway between the drawn pixels 3 (blue) and 4 (red): filtered, it
  // takes half of each.
  EXPECT_TRUE(at(4, 200).is({128, 0, 128}, 24)) << at(4, 200);
}

// The overlay and the background art are placed in display pixels whatever the resolution.
TEST_F(LoweredResolutionTest, DisplayPixelDrawingLandsOnTheSamePixels) {
  show_on({800, 972}, 0.5);
  renderer_->begin_frame(kBlack);
  renderer_->draw_background_image(15);
  renderer_->end_frame();
  renderer_->begin_overlay();
  renderer_->overlay_rectangle(300, 400, 200, 100, kWhite, 1);
  renderer_->show();
  read();
  EXPECT_TRUE(at(305, 405).is(kWhite)) << at(305, 405);
  EXPECT_TRUE(at(495, 495).is(kWhite)) << at(495, 495);
  EXPECT_FALSE(at(295, 450).is(kWhite, 40)) << at(295, 450);
  EXPECT_FALSE(at(505, 450).is(kWhite, 40)) << at(505, 450);
  // The art's corners reach the display's corners, beyond the plane.
  EXPECT_TRUE(at(3, 3).is(kRed)) << at(3, 3);
  EXPECT_TRUE(at(796, 3).is(kGreen)) << at(796, 3);
  EXPECT_TRUE(at(3, 968).is(kBlue)) << at(3, 968);
  EXPECT_TRUE(at(796, 968).is(kYellow)) << at(796, 968);
}

// A new scale waits for the next frame: what the pause screen is drawn over stays whole.
TEST_F(LoweredResolutionTest, TheLastFrameStaysWholeUntilTheNextBegins) {
  show_on({testing::kWindowWidth, testing::kWindowHeight}, 1);
  renderer_->begin_frame(kBlue);
  renderer_->set_colour(kRed);
  renderer_->draw_rectangle(0, 0, 240, 864, false);
  renderer_->end_frame();
  renderer_->set_resolution_scale(0.5);
  EXPECT_EQ(renderer_->internal_size().width_px, testing::kWindowWidth);
  renderer_->begin_overlay();
  renderer_->show();
  read();
  EXPECT_TRUE(plane(100, 400).is(kRed)) << plane(100, 400);
  EXPECT_TRUE(plane(380, 400).is(kBlue)) << plane(380, 400);
  renderer_->begin_frame(kBlue);
  EXPECT_EQ(renderer_->internal_size().width_px, 480);
}

// The samples change with the next frame, as the scale does, and each way of drawing shows the
// same picture: the framebuffers stay complete whichever one the depth belongs to.
TEST_F(LoweredResolutionTest, MultisamplingGoesAndComesBackFromTheNextFrameOn) {
  show_on({testing::kWindowWidth, testing::kWindowHeight}, 1);
  const int offered = renderer_->samples();
  ASSERT_GT(offered, 1) << "this GL draws multisampled";
  for (const bool on : {false, true, false}) {
    renderer_->set_multisampling(on);
    EXPECT_EQ(renderer_->samples(), on ? 1 : offered) << "the last frame's until the next";
    renderer_->begin_frame(kBlue);
    EXPECT_EQ(renderer_->samples(), on ? offered : 1);
    renderer_->set_colour(kRed);
    renderer_->draw_rectangle(0, 0, 240, 864, false);
    renderer_->end_frame();
    read();
    EXPECT_TRUE(plane(100, 400).is(kRed)) << on << " " << plane(100, 400);
    EXPECT_TRUE(plane(380, 400).is(kBlue)) << on << " " << plane(380, 400);
  }
}

}  // namespace
}  // namespace trastes
