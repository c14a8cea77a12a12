// The generated images of the menus and the results screen: their sizes, the transparency the
// game's alpha test relies on, tiles that tell the songs apart, and an arrow that points right.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/menu_images.h"
#include "content/shapes.h"

namespace trastes {
namespace {

// An image of the generated tree as 8-bit RGBA.
struct Picture {
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};

  const unsigned char* at(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  int alpha(int x, int y) const { return at(x, y)[3]; }
};

Picture load_picture(int number) {
  Picture picture;
  const std::string path =
      std::string(TRASTES_ASSETS_DIR) + "/images/" + std::to_string(number) + ".png";
  int channels = 0;
  picture.pixels.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4));
  if (!picture.pixels) ADD_FAILURE() << "cannot load " << path << ": " << stbi_failure_reason();
  return picture;
}

struct Expected {
  int number;
  int width;
  int height;
};

void PrintTo(const Expected& image, std::ostream* os) { *os << "image " << image.number; }

// The sizes the menus lay out: twice the plane units of each image.
const std::array<Expected, 14> kExpected{{
    {1, 400, 200},
    {2, 400, 200},
    {3, 400, 200},
    {4, 400, 200},
    {5, 400, 200},
    {6, 400, 200},
    {7, 400, 200},
    {8, 400, 200},
    {9, 400, 200},
    {10, 400, 200},
    {11, 160, 240},
    {12, 240, 240},
    {13, 120, 120},
    {14, 240, 240},
}};

class EveryImage : public testing::TestWithParam<Expected> {};

TEST_P(EveryImage, HasItsSizeClearCornersAndASolidMiddle) {
  const Expected& expected = GetParam();
  const Picture p = load_picture(expected.number);
  ASSERT_TRUE(p.pixels);
  ASSERT_EQ(p.width, expected.width);
  ASSERT_EQ(p.height, expected.height);
  // Corner triangles six pixels on a side are discarded by the alpha test...
  int corner_texels = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x + y < 6; ++x) {
      corner_texels += p.alpha(x, y) + p.alpha(p.width - 1 - x, y) + p.alpha(x, p.height - 1 - y) +
                       p.alpha(p.width - 1 - x, p.height - 1 - y);
    }
  }
  EXPECT_EQ(corner_texels, 0);
  // ...while the middle tenth each way is solid.
  int holes = 0;
  for (int y = p.height * 45 / 100; y < p.height * 55 / 100; ++y) {
    for (int x = p.width * 45 / 100; x < p.width * 55 / 100; ++x) holes += p.alpha(x, y) != 255;
  }
  EXPECT_EQ(holes, 0);
}

TEST_P(EveryImage, SoftEdgesAreOnlyAThinRimBetweenClearAndSolid) {
  // A texel the alpha test discards but that is not clear must lie between a clear texel and
  // a kept one: a wider fringe would fade out on a blended screen and be cut off on another.
  const Picture p = load_picture(GetParam().number);
  ASSERT_TRUE(p.pixels);
  int stray = 0, fringe = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int a = p.alpha(x, y);
      if (a == 0 || a >= 128) continue;
      ++fringe;
      bool clear = false, kept = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          const bool beyond = nx < 0 || ny < 0 || nx >= p.width || ny >= p.height;
          const int na = beyond ? 0 : p.alpha(nx, ny);  // nothing is drawn beyond the image
          clear = clear || na == 0;
          kept = kept || na >= 128;
        }
      }
      stray += !(clear && kept);
    }
  }
  EXPECT_EQ(stray, 0) << "of " << fringe << " texels in the fringe";
}

INSTANTIATE_TEST_SUITE_P(Images, EveryImage, testing::ValuesIn(kExpected),
                         [](const testing::TestParamInfo<Expected>& param) {
                           return "Image" + std::to_string(param.param.number);
                         });

class RoundButton : public testing::TestWithParam<int> {};

TEST_P(RoundButton, IsOpaqueInsideItsCircleAndClearOutside) {
  const Picture p = load_picture(GetParam());
  ASSERT_TRUE(p.pixels);
  ASSERT_EQ(p.width, p.height);
  const double radius = p.width / 2.0;
  int wrong = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const double r = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
      if (r < 0.92) wrong += p.alpha(x, y) != 255;
      if (r > 1.0) wrong += p.alpha(x, y) != 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Back to the menu, close and retry.
INSTANTIATE_TEST_SUITE_P(Images, RoundButton, testing::Values(12, 13, 14, 18),
                         [](const testing::TestParamInfo<int>& param) {
                           return "Image" + std::to_string(param.param);
                         });

TEST(Images, EverySongTileLooksDifferentFromEveryOther) {
  std::vector<Picture> tiles;
  for (int song = 1; song <= 10; ++song) tiles.push_back(load_picture(song));
  for (const Picture& tile : tiles)
    ASSERT_TRUE(tile.pixels && tile.width == 400 && tile.height == 200);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    for (std::size_t j = i + 1; j < tiles.size(); ++j) {
      // The mean difference of the colours where both tiles are opaque, 0 to 255.
      double difference = 0.0;
      int count = 0;
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
          const unsigned char* a = tiles[i].at(x, y);
          const unsigned char* b = tiles[j].at(x, y);
          if (a[3] < 128 || b[3] < 128) continue;
          for (int c = 0; c < 3; ++c) difference += std::abs(a[c] - b[c]);
          ++count;
        }
      }
      EXPECT_GT(difference / (3.0 * count), 30.0) << "songs " << i + 1 << " and " << j + 1;
    }
  }
}

TEST(Images, EverySongTileShowsItsNumberInBrightStrokesOnTheLeft) {
  for (int song = 1; song <= 10; ++song) {
    const Picture p = load_picture(song);
    ASSERT_TRUE(p.pixels);
    // The strokes of even a lone 1 cover a few thousand pixels of near white.
    int bright = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width / 2; ++x) {
        const unsigned char* c = p.at(x, y);
        bright += c[0] + c[1] + c[2] > 3 * 210;
      }
    }
    EXPECT_GT(bright, 2500) << "song " << song;
  }
}

TEST(Images, ArrowPointsRight) {
  const Picture p = load_picture(11);
  ASSERT_TRUE(p.pixels);
  // The game mirrors the arrow for the other way: its weight must lie right of its middle.
  double mass = 0.0, moment = 0.0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.alpha(x, y) < 128) continue;
      mass += 1.0;
      moment += x + 0.5;
    }
  }
  ASSERT_GT(mass, 0.0);
  EXPECT_GT(moment / mass, 0.52 * p.width);
  // The point: the rightmost solid texels sit at mid-height.
  double tip_rows = 0.0;
  int tip_count = 0;
  for (int x = p.width - 1; x >= 0 && tip_count == 0; --x) {
    for (int y = 0; y < p.height; ++y) {
      if (p.alpha(x, y) < 128) continue;
      tip_rows += y + 0.5;
      ++tip_count;
    }
  }
  ASSERT_GT(tip_count, 0);
  EXPECT_NEAR(tip_rows / tip_count, p.height / 2.0, p.height / 40.0);
}

TEST(ImagesPainting, NumbersOutsideTheTableAreRefused) {
  for (const int number : {0, 19, -1}) {
    EXPECT_THROW(paint_image(number), std::out_of_range) << "image " << number;
  }
  EXPECT_THROW(painters::song_tile(11), std::out_of_range);
}

struct ArcCase {
  shapes::Point p;
  double from, sweep;
  double distance;
};

TEST(ImagesPainting, ArcsMeasureToTheirLineOrTheNearerEnd) {
  // A unit arc around the origin; y grows downwards, so a positive sweep turns clockwise.
  constexpr double pi = std::numbers::pi;
  const std::array<ArcCase, 5> cases{{
      {{2.0, 0.0}, -0.5, 1.0, 1.0},  // on the arc's span: radial distance
      {{2.0 * std::cos(0.2 - pi), 2.0 * std::sin(0.2 - pi)}, pi - 0.5, 1.0, 1.0},  // over ±π
      {{-1.0, 0.0}, pi + 0.5, 1.0, 2.0 * std::sin(0.25)},  // before the start: to that end
      {{0.0, -1.0}, 0.0, pi / 2.0, std::sqrt(2.0)},        // off the span: to the nearer end
      {{0.0, 0.0}, 0.0, 2.0 * pi, 1.0},                    // a whole circle
  }};
  for (const ArcCase& c : cases) {
    EXPECT_NEAR(shapes::arc(c.p, {0, 0}, 1.0, c.from, c.sweep), c.distance, 1e-9)
        << "at " << c.p.x << ", " << c.p.y << " from " << c.from;
  }
}

TEST(ImagesPainting, PolygonsTellInsideFromOutsideOfAConcaveShape) {
  // An L: the notch at the top right is outside though it lies within the bounding box.
  const std::array<shapes::Point, 6> l{{{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}};
  EXPECT_NEAR(shapes::polygon({0.5, 1.0}, l), -0.5, 1e-9);
  EXPECT_NEAR(shapes::polygon({2.0, 1.0}, l), 1.0, 1e-9);
  EXPECT_NEAR(shapes::polygon({2.0, 2.5}, l), -0.5, 1e-9);
  EXPECT_NEAR(shapes::polygon({4.0, 4.0}, l), std::sqrt(2.0), 1e-9);
}

}  // namespace
}  // namespace trastes
