// How the game's scene and screens look through the GL ES renderer: notes lit as glossy gems,
// the light's pool, smooth edges on thin lines, and the screens' background art to the display's
// edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

constexpr CameraView kGameCamera{{240, 864, 550}, {240, 290, 0}, {0, 0, 1}};
constexpr Rgb kMagenta{255, 0, 255};

class RenderLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
    assets_ = std::make_unique<TestAssets>();
    // Image 15: red and green over blue and yellow.
    assets_->write_png("images/15.png", 2, 2, testing::kFourColourImage);
    renderer_ = std::make_unique<GlesRenderer>(assets_->dir());
    show_on({testing::kWindowWidth, testing::kWindowHeight});
  }
  void TearDown() override { renderer_.reset(); }

  void show_on(DisplaySize display) {
    display_ = display;
    renderer_->set_display_size(display);
  }

  void finish() {
    renderer_->draw(list_.list());
    frame_ = renderer_->read_pixels(width_, height_);
  }

  Pixel at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = frame_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
  }

  // The pixel showing scene point `p` through the game's camera.
  Pixel seen(Vec3 p) const {
    const auto px = project_to_display(kGameCamera, p, display_);
    if (!px) return {};
    return at(static_cast<int>((*px)[0]), static_cast<int>((*px)[1]));
  }

  // The game screen's 3D mode, camera and light, as its set-up leaves them.
  void start_game_scene() {
    list_.start_3d();
    list_.set_perspective(true);
    list_.set_lighting(true);
    list_.set_smooth_shading(true);
    list_.set_camera(kGameCamera.eye, kGameCamera.target, kGameCamera.up);
    list_.set_ambient({64, 64, 64});
    list_.define_point_light(1, {240, 720, 500}, 40000, kWhite);
    list_.enable_light(1, true);
  }

  void end_game_scene() {
    list_.set_lighting(false);
    list_.set_smooth_shading(false);
    list_.end_3d();
  }

  std::unique_ptr<TestAssets> assets_;
  std::unique_ptr<GlesRenderer> renderer_;
  DrawListRecorder
      list_;  // what each test draws, as the game draws it: the renderer draws the list
  DisplaySize display_;
  std::vector<std::uint8_t> frame_;
  int width_ = 0;
  int height_ = 0;
};

struct NoteCase {
  double x, y;
  Rgb colour;
};

TEST_F(RenderLookTest, ANoteShowsAWhiteHighlightOverItsColourAndADarkerRim) {
  // Notes of each lane, near the hit line and far up the neck, drawn as the notes draw.
  const NoteCase cases[] = {{96, 650, kRed}, {240, 650, kMagenta}, {384, 650, kYellow},
                            {96, 100, kRed}, {240, 0, kMagenta},   {384, 300, kYellow}};
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "note at " << c.x << ", " << c.y);
    list_.begin_frame(kBlack);
    start_game_scene();
    list_.set_colour(c.colour);
    list_.transform_translate(c.x, c.y, 0);
    list_.draw_cylinder({-45, -45, 0}, {45, 45, 15}, kNoTexture, 1, 1, 24);
    list_.transform_reset();
    end_game_scene();
    finish();
    // The pixels of its top, inside the rim.
    Pixel brightest{}, darkest{255, 255, 255};
    for (double r = 0; r <= 40; r += 4) {
      for (double a = 0; a < 6.28; a += 0.2) {
        const Pixel p = seen({c.x + r * std::cos(a), c.y + r * std::sin(a), 15});
        if (p.luminance() > brightest.luminance()) brightest = p;
        if (p.luminance() < darkest.luminance()) darkest = p;
      }
    }
    // A highlight: every channel high, white over the note's own colour.
    EXPECT_GT(std::min({brightest.r, brightest.g, brightest.b}), 150) << brightest;
    // The rim away from the light keeps the colour, darker: not one flat colour.
    EXPECT_GT(brightest.luminance() - darkest.luminance(), 60) << brightest << " " << darkest;
    const int own = c.colour.g == 0 ? darkest.r : (darkest.r + darkest.g) / 2;
    EXPECT_GT(own, 80) << darkest;
  }
}

TEST_F(RenderLookTest, TheLightMakesAPoolThatFadesWithDistanceAndEndsAtItsRange) {
  // A grey floor seen flat from above under a light 300 above (240, 100): at the game's range
  // it is brightest under the light; with a range shorter than 300 no point is in reach.
  constexpr Rgb kGrey{160, 160, 160};
  const int ambient_only = static_cast<int>(std::lround(160 * 64 / 255.0));
  for (const double range : {40000.0, 250.0}) {
    SCOPED_TRACE(::testing::Message() << "range " << range);
    list_.begin_frame(kBlack);
    list_.start_3d();
    list_.set_lighting(true);
    list_.set_smooth_shading(true);
    list_.set_ambient({64, 64, 64});
    list_.define_point_light(1, {240, 100, 300}, range, kWhite);
    list_.enable_light(1, true);
    list_.set_colour(kGrey);
    list_.draw_floor({0, 0, 0}, {480, 864, 0}, kNoTexture, 1, 1);
    end_game_scene();
    finish();
    const double scale = static_cast<double>(width_) / kPlaneWidth;
    std::vector<int> along;
    for (const double y : {100.0, 300.0, 500.0, 700.0, 850.0}) {
      along.push_back(at(static_cast<int>(240 * scale), static_cast<int>(y * scale)).r);
    }
    if (range < 300) {
      for (const int v : along) EXPECT_NEAR(v, ambient_only, 1);
      continue;
    }
    for (std::size_t i = 1; i < along.size(); ++i) {
      EXPECT_LT(along[i], along[i - 1]) << "y index " << i;
    }
    EXPECT_GT(along.front(), along.back() + 60);
    EXPECT_GT(along.back(), ambient_only + 20);
  }
}

TEST_F(RenderLookTest, AThinLineDownTheNeckWidensSmoothlyWithoutSteps) {
  // The middle lane line, white and unlit, through the game's camera: its drawn width in each
  // row (the sum of its coverage) grows steadily towards the player instead of jumping by
  // whole pixels where it meets the pixel grid.
  list_.begin_frame(kBlack);
  list_.start_3d();
  list_.set_perspective(true);
  list_.set_camera(kGameCamera.eye, kGameCamera.target, kGameCamera.up);
  list_.set_colour(kWhite);
  list_.transform_translate(240.3, 0, 0);
  list_.draw_box({-2, -400, 0}, {2, 680, 0.5}, kNoTexture, 1, 1);
  list_.transform_reset();
  list_.end_3d();
  finish();
  const auto top = project_to_display(kGameCamera, {240, 0, 0}, display_);
  const auto bottom = project_to_display(kGameCamera, {240, 600, 0}, display_);
  ASSERT_TRUE(top && bottom);
  double previous = -1;
  int partly_covered_rows = 0, rows = 0;
  for (int y = static_cast<int>((*top)[1]); y < static_cast<int>((*bottom)[1]); ++y, ++rows) {
    double width = 0;
    bool partly = false;
    for (int x = width_ / 2 - 12; x <= width_ / 2 + 12; ++x) {
      const int v = at(x, y).r;
      width += v / 255.0;
      partly = partly || (v > 20 && v < 235);
    }
    partly_covered_rows += partly ? 1 : 0;
    if (previous >= 0) {
      EXPECT_LT(std::abs(width - previous), 0.5) << "row " << y;
    }
    previous = width;
  }
  ASSERT_GT(rows, 100);
  EXPECT_GT(partly_covered_rows, rows * 9 / 10);
}

struct BackgroundCase {
  DisplaySize display;
  // Display pixels beyond the plane (bars), which take the image's nearest edge.
  std::vector<std::array<int, 2>> beyond;
  std::vector<Rgb> beyond_colours;
};

TEST_F(RenderLookTest, TheBackgroundImageCoversThePlaneAndReachesTheDisplaysEdges) {
  const BackgroundCase cases[] = {
      {{540, 972}, {}, {}},
      {{800, 972}, {{5, 5}, {795, 5}, {5, 966}, {795, 966}}, {kRed, kGreen, kBlue, kYellow}},
      {{540, 1200}, {{5, 5}, {535, 1195}}, {kRed, kYellow}},
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.display.width_px << " x " << c.display.height_px);
    show_on(c.display);
    list_.begin_frame(kBlack);
    list_.draw_background_image(15);
    list_.set_colour(kWhite);
    list_.draw_rectangle(200, 400, 280, 460, false);  // what the screen's objects draw
    finish();
    const Viewport vp = letterbox(c.display);
    const auto plane = [&](double x, double y) {
      const double s = vp.width / kPlaneWidth;
      return at(static_cast<int>(vp.x + x * s), static_cast<int>(vp.y + y * s));
    };
    EXPECT_TRUE(plane(5, 5).is(kRed)) << plane(5, 5);
    EXPECT_TRUE(plane(475, 5).is(kGreen)) << plane(475, 5);
    EXPECT_TRUE(plane(5, 859).is(kBlue)) << plane(5, 859);
    EXPECT_TRUE(plane(475, 859).is(kYellow)) << plane(475, 859);
    EXPECT_TRUE(plane(240, 430).is(kWhite)) << plane(240, 430);
    for (std::size_t i = 0; i < c.beyond.size(); ++i) {
      const Pixel p = at(c.beyond[i][0], c.beyond[i][1]);
      EXPECT_TRUE(p.is(c.beyond_colours[i]))
          << p << " at " << c.beyond[i][0] << ", " << c.beyond[i][1];
    }
  }
}

}  // namespace
}  // namespace trastes
