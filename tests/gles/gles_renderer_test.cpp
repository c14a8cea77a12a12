#include "platform/gles/gles_renderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/projection.h"
#include "tests/gles/gl_test_support.h"
#include "tests/gles/square_font.h"

namespace trastes {
namespace {

using testing::TestAssets;

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr CameraView kGameCamera{{240, 864, 550}, {240, 290, 0}, {0, 0, 1}};
// The plane is shown at 1.125 display pixels per unit on the default 540 × 972 display.
constexpr double kScale = 540.0 / 480.0;

struct Pixel {
  int r, g, b, a;
};

::testing::AssertionResult near(Pixel got, Rgb want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not (" << int{want.r}
         << ", " << int{want.g} << ", " << int{want.b} << ") within " << tolerance;
}

// A point (x, y, z) of the frame rotated by `degrees` about x, in scene coordinates.
Vec3 rotated_x(Vec3 p, double degrees) {
  const double a = degrees * std::acos(-1.0) / 180;
  return {p.x, p.y * std::cos(a) + p.z * std::sin(a), p.z * std::cos(a) - p.y * std::sin(a)};
}

class GlesRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
    assets_ = std::make_unique<TestAssets>();
    // Texture 11: an opaque red texel beside a transparent one; 12: red beside green.
    assets_->write_png("textures/11.png", 2, 1, {255, 0, 0, 255, 0, 0, 0, 0});
    assets_->write_png("textures/12.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    assets_->write_png("images/1.png", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    renderer_ = std::make_unique<GlesRenderer>(assets_->dir());
    renderer_->set_display_size({testing::kWindowWidth, testing::kWindowHeight});
  }

  void TearDown() override { renderer_.reset(); }

  // Ends the frame and keeps what it shows.
  void finish() {
    renderer_->draw(list_.list());
    frame_ = renderer_->read_pixels(width_, height_);
  }

  Pixel at_display(int x, int y) const {
    EXPECT_TRUE(x >= 0 && x < width_ && y >= 0 && y < height_) << x << ", " << y;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = frame_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  // The pixel showing point (x, y) of the plane on a flat screen.
  Pixel at_plane(double x, double y) const {
    return at_display(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
  }

  // The pixel showing scene point `p` through the game's camera.
  Pixel seen(Vec3 p) const {
    const auto px = project_to_display(kGameCamera, p, {width_, height_});
    EXPECT_TRUE(px.has_value());
    if (!px) return {};
    return at_display(static_cast<int>((*px)[0]), static_cast<int>((*px)[1]));
  }

  void start_game_view() {
    list_.start_3d();
    list_.set_perspective(true);
    list_.set_camera(kGameCamera.eye, kGameCamera.target, kGameCamera.up);
  }

  // 3D drawing seen straight down onto the plane, as on a flat screen.
  void start_flat_3d() {
    list_.start_3d();
    list_.set_perspective(false);
  }

  std::unique_ptr<TestAssets> assets_;
  std::unique_ptr<GlesRenderer> renderer_;
  DrawListRecorder
      list_;  // what each test draws, as the game draws it: the renderer draws the list
  std::vector<std::uint8_t> frame_;
  int width_ = 0;
  int height_ = 0;
};

struct LetterboxCase {
  DisplaySize display;
  double left, top;  // where the plane's corner lands, in display pixels
  std::vector<std::array<int, 2>> beyond_plane;
};

// The background reaches the display's edges around the plane; what the screens draw on the
// plane stays within it.
TEST_F(GlesRendererTest, PlaneIsScaledToFitAndCentredInTheBackground) {
  const LetterboxCase cases[] = {
      {{540, 972}, 0, 0, {}},
      {{540, 1200}, 0, 114, {{270, 50}, {270, 1150}, {5, 110}}},
      {{800, 972}, 130, 0, {{60, 486}, {740, 486}, {127, 5}, {672, 5}}},
  };
  for (const LetterboxCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.display.width_px << " x " << c.display.height_px);
    renderer_->set_display_size(c.display);
    list_.begin_frame(kBlue);
    list_.set_colour(kRed);
    list_.draw_rectangle(-50, 0, 530, 20, false);  // a strip along the top of the plane
    finish();
    ASSERT_EQ(width_, c.display.width_px);
    ASSERT_EQ(height_, c.display.height_px);
    const auto plane = [&](double x, double y) {
      return at_display(static_cast<int>(c.left + x * kScale),
                        static_cast<int>(c.top + y * kScale));
    };
    EXPECT_TRUE(near(plane(2, 10), kRed));
    EXPECT_TRUE(near(plane(478, 10), kRed));
    EXPECT_TRUE(near(plane(240, 30), kBlue));
    EXPECT_TRUE(near(plane(2, 862), kBlue));
    EXPECT_TRUE(near(plane(478, 862), kBlue));
    for (const auto& [x, y] : c.beyond_plane) EXPECT_TRUE(near(at_display(x, y), kBlue));
  }
}

TEST_F(GlesRendererTest, EndFrameCopiesTheFrameToTheWindow) {
  list_.begin_frame(kBlue);
  list_.set_colour(kRed);
  list_.draw_rectangle(0, 0, 240, 432, false);
  renderer_->draw(list_.list());
  std::uint8_t top_left[4] = {}, bottom_right[4] = {};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The window's framebuffer has its bottom row first.
  glReadPixels(10, testing::kWindowHeight - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top_left);
  glReadPixels(testing::kWindowWidth - 10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom_right);
  EXPECT_TRUE(near({top_left[0], top_left[1], top_left[2], 255}, kRed));
  EXPECT_TRUE(near({bottom_right[0], bottom_right[1], bottom_right[2], 255}, kBlue));
}

TEST_F(GlesRendererTest, RectanglesAreFilledOrOutlinedAndBlendedAtTheAlpha) {
  list_.begin_frame(kBlue);
  list_.set_colour(kRed);
  list_.draw_rectangle(20, 20, 120, 120, false);
  list_.set_alpha(0.5);
  list_.draw_rectangle(300, 120, 200, 20, false);  // corners given the other way round
  list_.set_alpha(1);
  // Its edges fall on whole display pixels (multiples of 8 units are 9 pixels), so that each
  // side covers a pixel wholly even where the edges of shapes are anti-aliased.
  list_.draw_rectangle(24, 200, 120, 304, true);
  finish();
  EXPECT_TRUE(near(at_plane(70, 70), kRed));
  EXPECT_TRUE(near(at_plane(250, 70), {128, 0, 128}));
  EXPECT_TRUE(near(at_plane(160, 70), kBlue));
  EXPECT_TRUE(near(at_plane(24.5, 250), kRed));
  EXPECT_TRUE(near(at_plane(119.5, 250), kRed));
  EXPECT_TRUE(near(at_plane(70, 200.5), kRed));
  EXPECT_TRUE(near(at_plane(70, 303.5), kRed));
  EXPECT_TRUE(near(at_plane(70, 250), kBlue));
  EXPECT_TRUE(near(at_plane(27, 250), kBlue));

  // The colour set in the last frame still holds.
  list_.begin_frame(kBlack);
  list_.draw_rectangle(20, 20, 120, 120, false);
  finish();
  EXPECT_TRUE(near(at_plane(70, 70), kRed));
}

TEST_F(GlesRendererTest, ImagesAreCentredScaledMirroredAndTinted) {
  list_.begin_frame(kBlue);
  // Image 1 is a red pixel left of a green one, two pixels to a unit of the plane: at scale 80
  // it covers 80 × 40.
  list_.draw_image(1, 240, 200, -80, 80, kWhite);
  list_.draw_image(1, 240, 400, 80, 80, {128, 255, 255});
  finish();
  EXPECT_TRUE(near(at_plane(220, 200), kGreen, 4));
  EXPECT_TRUE(near(at_plane(260, 200), kRed, 4));
  EXPECT_TRUE(near(at_plane(260, 183), kRed, 4));
  EXPECT_TRUE(near(at_plane(260, 177), kBlue));
  EXPECT_TRUE(near(at_plane(195, 200), kBlue));
  EXPECT_TRUE(near(at_plane(220, 400), {128, 0, 0}, 4));
  EXPECT_TRUE(near(at_plane(260, 400), kGreen, 4));

  list_.begin_frame(kBlue);
  list_.draw_image(7, 240, 400, 1, 1, kWhite);
  EXPECT_THROW(renderer_->draw(list_.list()), std::runtime_error);
}

TEST_F(GlesRendererTest, TextCoversItsGlyphsInTheColourStepping35PerDigit) {
  using testing::SquareFont;
  // Where the square of a glyph lies, relative to the text's corner.
  const double k = kDigitAdvance / SquareFont::kAdvance;
  const double mid_x = (SquareFont::kLeft + SquareFont::kRight) / 2.0 * k;
  const double mid_y = (SquareFont::kAscent - SquareFont::kTop / 2.0) * k;
  const double top = (SquareFont::kAscent - SquareFont::kTop) * k;

  list_.begin_frame(kBlue);
  list_.set_colour(kYellow);
  list_.draw_text(100, 100, "07");
  list_.transform_translate(100, 300, 0);
  list_.draw_text(0, 0, "1");
  list_.transform_reset();
  finish();
  EXPECT_TRUE(near(at_plane(100 + mid_x, 100 + mid_y), kYellow));
  EXPECT_TRUE(near(at_plane(135 + mid_x, 100 + mid_y), kYellow));
  EXPECT_TRUE(near(at_plane(135, 100 + mid_y), kBlue, 8));  // between the two glyphs
  EXPECT_TRUE(near(at_plane(170 + mid_x, 100 + mid_y), kBlue));
  EXPECT_TRUE(near(at_plane(100 + mid_x, 100 + top - 4), kBlue, 8));
  EXPECT_TRUE(near(at_plane(100 + mid_x, 300 + mid_y), kYellow));  // moved by the transform
  EXPECT_TRUE(near(at_plane(mid_x, mid_y), kBlue));
}

TEST_F(GlesRendererTest, TextLiesInTheCurrentTransformIn3d) {
  // The tilted frame of the game's progress display, as the time label draws in it.
  const double k = kDigitAdvance / testing::SquareFont::kAdvance;
  list_.begin_frame(kBlue);
  start_game_view();
  list_.set_colour(kYellow);
  list_.transform_rotate_x(45);
  list_.draw_text(200, -425, "8");
  list_.transform_reset();
  finish();
  const double mid_x = 200 + 300 * k;
  const double mid_y = -425 + 450 * k;
  EXPECT_TRUE(near(seen(rotated_x({mid_x, mid_y, 0}, 45)), kYellow, 8));
  EXPECT_TRUE(near(seen(rotated_x({mid_x + 35, mid_y, 0}, 45)), kBlue, 8));
}

enum class BoxPlacement { kPlain, kCornersSwapped, kTurnedByTransform };

struct LightCase {
  const char* name;
  bool lighting;
  bool light_on;
  Rgb light;
  BoxPlacement placement = BoxPlacement::kPlain;
};

TEST_F(GlesRendererTest, LitColourIsColourTimesAmbientPlusTheLightsOwn) {
  // A box whose top face (z = 0) spans 200 × 200 under a light 300 above its centre, at the
  // game's range.
  constexpr Rgb kColour{200, 100, 50};
  constexpr double kAmbient = 64 / 255.0;
  constexpr double kRange = 40000;
  std::map<std::string, Pixel> centre;
  const LightCase cases[] = {
      {"lighting off", false, false, kWhite},
      {"ambient only", true, false, kWhite},
      {"white light", true, true, kWhite},
      {"red light", true, true, kRed},
      {"corners swapped", true, true, kWhite, BoxPlacement::kCornersSwapped},
      // Its -y face turned to face up: the face's normal turns with it.
      {"turned by the transform", true, true, kWhite, BoxPlacement::kTurnedByTransform},
  };
  for (const LightCase& c : cases) {
    SCOPED_TRACE(c.name);
    list_.begin_frame(kBlack);
    start_flat_3d();
    list_.set_lighting(c.lighting);
    list_.set_ambient({64, 64, 64});
    list_.define_point_light(1, {240, 432, 300}, kRange, c.light);
    list_.enable_light(1, c.light_on);
    list_.set_colour(kColour);
    switch (c.placement) {
      case BoxPlacement::kPlain:
        list_.draw_box({140, 332, -10}, {340, 532, 0}, kNoTexture, 1, 1);
        break;
      case BoxPlacement::kCornersSwapped:
        list_.draw_box({340, 532, 0}, {140, 332, -10}, kNoTexture, 1, 1);
        break;
      case BoxPlacement::kTurnedByTransform:
        list_.transform_rotate_x(90);  // (x, y, z) -> (x, z, -y)
        list_.draw_box({140, 0, 332}, {340, 10, 532}, kNoTexture, 1, 1);
        list_.transform_reset();
        break;
    }
    list_.set_lighting(false);
    list_.end_3d();
    finish();
    centre[c.name] = at_plane(240, 432);
    if (!c.light_on) {
      const double factor = c.lighting ? kAmbient : 1;
      const auto times = [&](std::uint8_t v) { return std::uint8_t(std::lround(v * factor)); };
      const Rgb want{times(kColour.r), times(kColour.g), times(kColour.b)};
      EXPECT_TRUE(near(at_plane(240, 432), want));
      EXPECT_TRUE(near(at_plane(150, 342), want));
    }
  }
  // The light adds to every channel, most under it; a red light to red alone.
  const Pixel ambient = centre["ambient only"], white = centre["white light"];
  const Pixel red = centre["red light"];
  EXPECT_GT(white.r, ambient.r + 100);
  EXPECT_GT(white.g, ambient.g + 50);
  EXPECT_GT(white.b, ambient.b + 25);
  EXPECT_GT(red.r, ambient.r + 100);
  EXPECT_TRUE(near(red, {std::uint8_t(red.r), std::uint8_t(ambient.g), std::uint8_t(ambient.b)}));
  // The same face under the same light, however the box was given.
  for (const char* same : {"corners swapped", "turned by the transform"}) {
    const Pixel p = centre[same];
    EXPECT_TRUE(near(p, {std::uint8_t(white.r), std::uint8_t(white.g), std::uint8_t(white.b)}))
        << same;
  }
}

TEST_F(GlesRendererTest, SmoothShadingVariesAcrossAFaceAndFlatShadingDoesNot) {
  for (const bool smooth : {true, false}) {
    SCOPED_TRACE(smooth ? "smooth" : "flat");
    list_.begin_frame(kBlack);
    start_flat_3d();
    list_.set_lighting(true);
    list_.set_smooth_shading(smooth);
    list_.set_ambient(kBlack);
    // A light just above one corner of a floor 400 wide: bright there, dim at the next corner.
    list_.define_point_light(1, {40, 200, 50}, 40000, kWhite);
    list_.enable_light(1, true);
    list_.set_colour(kWhite);
    list_.draw_floor({40, 200, 0}, {440, 600, 0}, kNoTexture, 1, 1);
    list_.set_lighting(false);
    list_.end_3d();
    finish();
    // Both points lie along the same edge, hence in the same triangle.
    const Pixel bright_end = at_plane(50, 205);
    const Pixel dim_end = at_plane(430, 205);
    if (smooth) {
      EXPECT_GT(bright_end.r - dim_end.r, 150);
    } else {
      EXPECT_NEAR(bright_end.r, dim_end.r, 1);
      EXPECT_GT(bright_end.r, 0);
    }
  }
  list_.set_smooth_shading(true);
}

TEST_F(GlesRendererTest, AlphaTestDiscardsTransparentTexelsSoTheyHideNothing) {
  for (const bool alpha_test : {true, false}) {
    SCOPED_TRACE(alpha_test ? "alpha test on" : "alpha test off");
    list_.begin_frame(kBlue);
    start_flat_3d();
    list_.set_alpha_test(alpha_test);
    list_.set_colour(kWhite);
    // Texture 11, red beside transparent, on a quad in front; then a green quad behind it.
    list_.draw_floor({140, 332, 10}, {340, 532, 10}, 11, 1, 1);
    list_.set_colour(kGreen);
    list_.draw_floor({100, 300, 0}, {380, 560, 0}, kNoTexture, 1, 1);
    list_.end_3d();
    finish();
    EXPECT_TRUE(near(at_plane(190, 432), kRed));
    EXPECT_TRUE(near(at_plane(120, 432), kGreen));
    // The transparent texel: with the test it is discarded and the green quad shows; without,
    // it is blended away yet still stands in front of the green quad.
    EXPECT_TRUE(near(at_plane(290, 432), alpha_test ? kGreen : kBlue));
  }
  list_.set_alpha_test(false);
}

struct DepthCase {
  double near_z;  // z of the nearer quad in the tilted frame
  bool near_first;
};

TEST_F(GlesRendererTest, DepthTestShowsTheNearerOfTwoQuadsOneUnitApartInEitherOrder) {
  // Quads like the progress strip and its bars, tilted to face the camera, about 1,300 and
  // 1,400 units away.
  const DepthCase cases[] = {{-292, true}, {-292, false}, {-400, true}, {-400, false}};
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "z " << c.near_z << (c.near_first ? " near first" : ""));
    list_.begin_frame(kBlue);
    start_game_view();
    list_.transform_rotate_x(45);
    for (const bool near_quad : {c.near_first, !c.near_first}) {
      const double z = near_quad ? c.near_z : c.near_z - 1;
      list_.set_colour(near_quad ? kRed : kGreen);
      list_.draw_floor({-200, -800, z}, {680, -600, z}, kNoTexture, 1, 1);
    }
    list_.transform_reset();
    list_.end_3d();
    finish();
    for (const double x : {0.0, 240.0, 480.0}) {
      for (const double y : {-780.0, -700.0, -620.0}) {
        EXPECT_TRUE(near(seen(rotated_x({x, y, c.near_z}, 45)), kRed)) << x << ", " << y;
      }
    }
  }
}

TEST_F(GlesRendererTest, FlatDrawingPaintsInOrderOnce3dEnds) {
  list_.begin_frame(kBlue);
  list_.start_3d();
  list_.end_3d();
  list_.set_colour(kRed);
  list_.draw_floor({100, 100, 0}, {300, 300, 0}, kNoTexture, 1, 1);
  list_.set_colour(kGreen);
  list_.draw_floor({200, 100, 0}, {400, 300, 0}, kNoTexture, 1, 1);
  finish();
  EXPECT_TRUE(near(at_plane(150, 200), kRed));
  EXPECT_TRUE(near(at_plane(250, 200), kGreen));
}

// The camera's view reaches the display's edges on a phone taller than the plane and on a window
// wider than it: the floor under the neck shows in the rows and columns around the plane.
TEST_F(GlesRendererTest, GameCameraFillsTheDisplayAndShowsEachLaneWhereTheProjectionSays) {
  const DisplaySize displays[] = {{540, 972}, {412, 915}, {1280, 800}};
  for (const DisplaySize display : displays) {
    SCOPED_TRACE(::testing::Message() << display.width_px << " x " << display.height_px);
    renderer_->set_display_size(display);
    list_.begin_frame(kBlue);
    start_game_view();
    list_.set_colour(kYellow);
    list_.draw_floor({-1500, -1000, -1}, {2000, 1000, -1}, kNoTexture, 1, 1);
    list_.set_colour(kRed);
    list_.draw_floor({56, 560, 0}, {136, 640, 0}, kNoTexture, 1, 1);
    list_.set_colour(kGreen);
    list_.draw_floor({344, 560, 0}, {424, 640, 0}, kNoTexture, 1, 1);
    list_.end_3d();
    finish();
    EXPECT_TRUE(near(seen({96, 600, 0}), kRed));
    EXPECT_TRUE(near(seen({384, 600, 0}), kGreen));
    const auto lane1 = project_to_display(kGameCamera, {96, 600, 0}, display);
    const auto lane3 = project_to_display(kGameCamera, {384, 600, 0}, display);
    ASSERT_TRUE(lane1 && lane3);
    EXPECT_LT((*lane1)[0], (*lane3)[0]);
    // The bottom corners and the middle of each side.
    const int w = display.width_px, h = display.height_px;
    for (const auto& [x, y] : {std::array{1, h - 2}, std::array{w - 2, h - 2}, std::array{1, h / 2},
                               std::array{w - 2, h / 2}}) {
      EXPECT_TRUE(near(at_display(x, y), kYellow)) << x << ", " << y;
    }
  }
}

TEST_F(GlesRendererTest, ABoxOfNoHeightShowsItsLitTopFace) {
  // A side rail under the game's light, seen through the game's camera.
  list_.begin_frame(kBlack);
  start_game_view();
  list_.set_lighting(true);
  list_.set_ambient({64, 64, 64});
  list_.define_point_light(1, {240, 720, 500}, 40000, kWhite);
  list_.enable_light(1, true);
  list_.set_colour(kWhite);
  list_.transform_translate(96, 0, 0);
  list_.draw_box({-10, 300, 0}, {10, 700, 0}, 0, 1, 1);
  list_.transform_reset();
  list_.set_lighting(false);
  list_.end_3d();
  finish();
  // Lit from above it is nearly white; its underside would show the ambient 64 alone.
  EXPECT_GT(seen({96, 500, 0}).r, 230);
  EXPECT_TRUE(near(seen({120, 500, 0}), kBlack));
}

TEST_F(GlesRendererTest, CylindersAreDiscsFromAboveAndTexturesRepeat) {
  list_.begin_frame(kBlue);
  start_flat_3d();
  list_.set_colour(kYellow);
  list_.draw_cylinder({190, 232, 0}, {290, 332, 15}, kNoTexture, 1, 1, 24);
  list_.set_colour(kWhite);
  // Texture 12 (red beside green) repeated twice across a box.
  list_.draw_box({40, 500, 0}, {440, 600, 5}, 12, 2, 1);
  list_.end_3d();
  finish();
  EXPECT_TRUE(near(at_plane(240, 282), kYellow));
  EXPECT_TRUE(near(at_plane(240, 237), kYellow));
  EXPECT_TRUE(near(at_plane(195, 237), kBlue));  // a corner of its box, outside the disc
  EXPECT_TRUE(near(at_plane(285, 327), kBlue));
  const Rgb stripes[] = {kRed, kGreen, kRed, kGreen};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(near(at_plane(40 + 400 * (i * 0.25 + 0.125), 550), stripes[i], 4)) << i;
  }
}

struct MissingCase {
  const char* file;
  bool corrupt;  // false: removed
};

TEST(GlesRendererAssetsTest, AMissingOrUnreadableAssetThrowsNamingTheFile) {
  std::string why;
  if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
  const MissingCase cases[] = {{"textures/3.png", false},
                               {"textures/14.png", false},
                               {"fonts/font0.ttf", false},
                               {"textures/5.png", true},
                               {"fonts/font0.ttf", true}};
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.file);
    TestAssets assets;
    const std::filesystem::path file = assets.dir() / c.file;
    if (c.corrupt) {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << "not what it claims";
    } else {
      std::filesystem::remove(file);
    }
    try {
      GlesRenderer renderer(assets.dir());
      // The scene's textures load once the first frame shows: the first one drawn waits for them.
      renderer.finish_loading();
      renderer.begin_frame({0, 0, 0});
      renderer.draw_box({0, 0, 0}, {1, 1, 1}, 1, 1, 1);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
  }
  TestAssets assets;
  GlesRenderer renderer(assets.dir());
  try {
    renderer.draw_image(7, 0, 0, 1, 1, kWhite);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((assets.dir() / "images" / "7.png").string()),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace trastes
