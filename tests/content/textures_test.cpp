// The generated textures: sizes and transparency where the game's alpha test relies on them,
// and the looks that tell the hit targets apart.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

namespace trastes {
namespace {

std::string asset_path(const std::string& relative) {
  return std::string(TRASTES_ASSETS_DIR) + "/" + relative;
}

// A texture as 8-bit RGBA.
struct Texture {
  int width = 0;
  int height = 0;
  int file_channels = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};

  const unsigned char* at(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  int alpha(int x, int y) const { return at(x, y)[3]; }
};

Texture load_texture(int number) {
  Texture texture;
  const std::string path = asset_path("textures/" + std::to_string(number) + ".png");
  texture.pixels.reset(
      stbi_load(path.c_str(), &texture.width, &texture.height, &texture.file_channels, 4));
  if (!texture.pixels) ADD_FAILURE() << "cannot load " << path << ": " << stbi_failure_reason();
  return texture;
}

// Mean colour of the pixels of a plate whose distance from the centre, as a fraction of the
// half-width, lies in [from, to).
std::array<double, 3> mean_in_ring(const Texture& t, double from, double to) {
  std::array<double, 3> sum{};
  int count = 0;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const double r = std::hypot((x + 0.5) / t.width * 2 - 1, (y + 0.5) / t.height * 2 - 1);
      if (r < from || r >= to) continue;
      for (int c = 0; c < 3; ++c) sum[c] += t.at(x, y)[c];
      ++count;
    }
  }
  for (double& s : sum) s /= count;
  return sum;
}

TEST(Textures, SurfacesWithoutCutOutsAreOpaqueEverywhere) {
  // Rails, fret bars, neck, panel and backdrop: a transparent texel would be a hole.
  for (const int number : {0, 7, 8, 9, 14}) {
    const Texture t = load_texture(number);
    ASSERT_TRUE(t.pixels) << "texture " << number;
    EXPECT_GE(std::min(t.width, t.height), 16) << "texture " << number;
    int transparent = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) transparent += t.alpha(x, y) < 255;
    }
    EXPECT_EQ(transparent, 0) << "texture " << number;
  }
}

TEST(Textures, NeckWoodJoinsSeamlesslyAroundTheNeck) {
  const Texture t = load_texture(8);
  ASSERT_TRUE(t.pixels);
  // The step from the last column back to the first is no bigger than between neighbours.
  double seam = 0.0, neighbours = 0.0;
  for (int y = 0; y < t.height; ++y) {
    for (int c = 0; c < 3; ++c) {
      seam += std::abs(t.at(t.width - 1, y)[c] - t.at(0, y)[c]);
      neighbours += std::abs(t.at(1, y)[c] - t.at(0, y)[c]);
    }
  }
  EXPECT_LT(seam, 2.0 * neighbours);
}

struct Plate {
  int texture;
  int lane;
  bool pressed;
};

void PrintTo(const Plate& plate, std::ostream* os) {
  *os << "texture " << plate.texture << " (lane " << plate.lane
      << (plate.pressed ? ", pressed)" : ", idle)");
}

class TargetPlate : public testing::TestWithParam<Plate> {};

TEST_P(TargetPlate, IsARoundedSquareWithClearCornersAndASolidMiddle) {
  const Texture t = load_texture(GetParam().texture);
  ASSERT_TRUE(t.pixels);
  ASSERT_EQ(t.width, t.height) << "the plate is drawn on a square";
  const int n = t.width;
  // Corner triangles (a twentieth of the side) are discarded by the alpha test...
  for (int y = 0; y < n / 20; ++y) {
    for (int x = 0; x + y < n / 20; ++x) {
      EXPECT_EQ(t.alpha(x, y), 0);
      EXPECT_EQ(t.alpha(n - 1 - x, y), 0);
      EXPECT_EQ(t.alpha(x, n - 1 - y), 0);
      EXPECT_EQ(t.alpha(n - 1 - x, n - 1 - y), 0);
    }
  }
  // ...while the plate within 90 % of its half-width is solid, so it hides the ring below.
  int holes = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double r = std::hypot((x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1);
      if (r < 0.9) holes += t.alpha(x, y) != 255;
    }
  }
  EXPECT_EQ(holes, 0);
}

TEST_P(TargetPlate, RingShowsTheLaneColour) {
  const Texture t = load_texture(GetParam().texture);
  ASSERT_TRUE(t.pixels);
  const auto [r, g, b] = mean_in_ring(t, 0.64, 0.78);
  switch (GetParam().lane) {
    case 1:  // red
      EXPECT_GT(r, 2 * g);
      EXPECT_GT(r, 2 * b);
      break;
    case 2:  // magenta
      EXPECT_GT(r, 2 * g);
      EXPECT_GT(b, 2 * g);
      break;
    default:  // yellow
      EXPECT_GT(r, 2 * b);
      EXPECT_GT(g, 2 * b);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllPlates, TargetPlate,
                         testing::Values(Plate{1, 1, false}, Plate{2, 1, true}, Plate{3, 2, false},
                                         Plate{4, 2, true}, Plate{5, 3, false}, Plate{6, 3, true}),
                         [](const testing::TestParamInfo<Plate>& param) {
                           return "Texture" + std::to_string(param.param.texture);
                         });

TEST(TargetPlates, PressedButtonsGlowBrighterThanIdleOnes) {
  for (const int lane : {1, 2, 3}) {
    const Texture idle = load_texture(2 * lane - 1);
    const Texture pressed = load_texture(2 * lane);
    ASSERT_TRUE(idle.pixels && pressed.pixels);
    EXPECT_EQ(idle.width, pressed.width);
    const auto brightness = [](const std::array<double, 3>& c) { return c[0] + c[1] + c[2]; };
    EXPECT_GT(brightness(mean_in_ring(pressed, 0.0, 0.45)),
              1.5 * brightness(mean_in_ring(idle, 0.0, 0.45)))
        << "lane " << lane;
  }
}

TEST(Textures, ProgressStripHasAClearWindowOverTheBarsInAnOpaqueFrame) {
  const Texture t = load_texture(10);
  ASSERT_TRUE(t.pixels);
  // The strip spans 880 × 100 scene units; the bars lie from 8 to 878 across, 2 to 98 down.
  EXPECT_NEAR(static_cast<double>(t.width) / t.height, 8.8, 0.088);
  int window_opaque = 0, frame_clear = 0, frame_pixels = 0;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const double u = (x + 0.5) / t.width * 880.0, v = (y + 0.5) / t.height * 100.0;
      const double unit_x = 880.0 / t.width, unit_y = 100.0 / t.height;  // one pixel
      const bool inside =
          u > 8.0 + unit_x && u < 878.0 - unit_x && v > 2.0 + unit_y && v < 98.0 - unit_y;
      const bool outside =
          u < 8.0 - unit_x || u > 878.0 + unit_x || v < 2.0 - unit_y || v > 98.0 + unit_y;
      if (inside) window_opaque += t.alpha(x, y) != 0;
      if (outside) {
        frame_clear += t.alpha(x, y) != 255;
        ++frame_pixels;
      }
    }
  }
  EXPECT_EQ(window_opaque, 0);
  EXPECT_EQ(frame_clear, 0);
  EXPECT_GT(frame_pixels, 0) << "the frame is too thin to hold one pixel";
}

TEST(Fonts, Font0IsATrueTypeFile) {
  std::ifstream file(asset_path("fonts/font0.ttf"), std::ios::binary);
  ASSERT_TRUE(file) << "no fonts/font0.ttf";
  std::array<unsigned char, 4> magic{};
  file.read(reinterpret_cast<char*>(magic.data()), magic.size());
  EXPECT_EQ(magic, (std::array<unsigned char, 4>{0, 1, 0, 0}));
  file.seekg(0, std::ios::end);
  EXPECT_GT(file.tellg(), 10'000);
}

}  // namespace
}  // namespace trastes
