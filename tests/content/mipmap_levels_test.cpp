// The mipmap levels made with the assets: the box filter that makes them, the layout of the
// file that holds them, and the generated files, each the levels of its own image.
#include "platform/gles/mipmap_levels.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/menu_images.h"
#include "content/textures.h"

namespace trastes {
namespace {

// An image of one channel value per pixel, the same in red, green, blue and alpha.
RgbaImage grey(int width, int height, const std::vector<int>& values) {
  RgbaImage image{width, height, {}};
  for (const int v : values) image.pixels.insert(image.pixels.end(), 4, std::uint8_t(v));
  return image;
}

std::vector<int> red_of(const RgbaImage& image) {
  std::vector<int> red;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) red.push_back(image.pixels[i]);
  return red;
}

double mean_red(const RgbaImage& image) {
  double sum = 0;
  for (const int r : red_of(image)) sum += r;
  return sum / (image.width * image.height);
}

TEST(MipmapLevels, EachPixelIsTheMeanOfTheAreaItCovers) {
  struct Case {
    const char* what;
    RgbaImage image;
    std::vector<int> level_1;
  };
  const std::vector<Case> cases = {
      {"2 x 2, rounded half up", grey(2, 2, {0, 1, 1, 1}), {1}},
      {"4 x 2, two blocks", grey(4, 2, {10, 20, 200, 100, 30, 40, 0, 100}), {25, 100}},
      {"3 x 1, one pixel of three", grey(3, 1, {0, 30, 90}), {40}},
      // Each of the two pixels covers 2.5 of the five: weights 0.4, 0.4, 0.2 and 0.2, 0.4, 0.4.
      {"5 x 1, the middle shared", grey(5, 1, {100, 100, 50, 0, 0}), {90, 10}},
      {"1 x 4, a column", grey(1, 4, {0, 100, 200, 255}), {50, 228}},
  };
  for (const Case& c : cases) {
    const std::vector<RgbaImage> levels = mipmap_levels(c.image);
    ASSERT_FALSE(levels.empty()) << c.what;
    EXPECT_EQ(red_of(levels[0]), c.level_1) << c.what;
  }
}

TEST(MipmapLevels, ChannelsAreAveragedEachOnItsOwn) {
  // A clear black pixel beside an opaque white one: the mean is half-clear mid grey, as the GL
  // averages straight alpha, not a premultiplied one.
  const RgbaImage image{2, 1, {0, 0, 0, 0, 255, 255, 255, 255}};
  const std::vector<std::uint8_t> want{128, 128, 128, 128};
  EXPECT_EQ(mipmap_levels(image).at(0).pixels, want);
}

TEST(MipmapLevels, SidesHalveDownToOneByOne) {
  const std::vector<RgbaImage> levels = mipmap_levels(grey(9, 2, std::vector<int>(18, 7)));
  std::vector<std::pair<int, int>> sizes;
  for (const RgbaImage& level : levels) sizes.emplace_back(level.width, level.height);
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{4, 1}, {2, 1}, {1, 1}}));
  EXPECT_TRUE(mipmap_levels(grey(1, 1, {5})).empty());
}

TEST(MipmapLevels, EveryLevelOfAnOddSizedImageKeepsItsMeanColour) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(0, 255);
  std::vector<int> values(13 * 7);
  for (int& v : values) v = value(random);
  const RgbaImage image = grey(13, 7, values);
  for (const RgbaImage& level : mipmap_levels(image)) {
    EXPECT_NEAR(mean_red(level), mean_red(image), 1.0) << level.width << " x " << level.height;
  }
}

TEST(MipmapLevels, StackedLevelsComeBackAsTheyWere) {
  std::vector<int> values(6 * 5);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = int(i * 8);
  const std::vector<RgbaImage> levels = mipmap_levels(grey(6, 5, values));
  const RgbaImage stacked = stack_levels(levels);
  // Levels 3 x 2 and 1 x 1 under one another, in a picture as wide as the first.
  EXPECT_EQ(stacked.width, 3);
  EXPECT_EQ(stacked.height, 3);
  const auto back = unstack_levels(stacked, 6, 5);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ((*back)[i].width, levels[i].width);
    EXPECT_EQ((*back)[i].height, levels[i].height);
    EXPECT_EQ((*back)[i].pixels, levels[i].pixels) << "level " << i + 1;
  }
}

TEST(MipmapLevels, AStackOfTheWrongSizeIsNotUnstacked) {
  const RgbaImage stacked = stack_levels(mipmap_levels(grey(8, 8, std::vector<int>(64, 9))));
  EXPECT_TRUE(unstack_levels(stacked, 8, 8).has_value());
  for (const auto& [width, height] : {std::pair{16, 8}, {8, 16}, {8, 7}, {10, 8}, {1, 1}}) {
    EXPECT_FALSE(unstack_levels(stacked, width, height).has_value()) << width << " x " << height;
  }
  EXPECT_EQ(stack_levels({}).height, 0);
}

// A generated PNG as 8-bit RGBA.
RgbaImage load(const std::filesystem::path& file) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) {
    ADD_FAILURE() << "cannot load " << file;
    return {};
  }
  RgbaImage image{width, height, {}};
  image.pixels.assign(pixels.get(), pixels.get() + std::size_t(width) * std::size_t(height) * 4);
  return image;
}

TEST(GeneratedMipmaps, EveryTextureAndImageHasTheLevelsOfItsOwnPixels) {
  const std::filesystem::path assets = TRASTES_ASSETS_DIR;
  std::vector<std::filesystem::path> files;
  for (const int n : kRequiredTextures)
    files.push_back(assets / "textures" / (std::to_string(n) + ".png"));
  for (const int n : image_numbers())
    files.push_back(assets / "images" / (std::to_string(n) + ".png"));
  for (const std::filesystem::path& file : files) {
    const RgbaImage base = load(file);
    const auto levels = unstack_levels(load(mipmaps_file(file)), base.width, base.height);
    ASSERT_TRUE(levels.has_value()) << mipmaps_file(file) << " is not laid out for " << file;
    // Made from this very image: its first level is the one the image gives, to the byte.
    EXPECT_EQ(levels->front().pixels, mipmap_levels(base).front().pixels) << file;
    EXPECT_EQ(levels->back().width * levels->back().height, 1) << file;
  }
}

}  // namespace
}  // namespace trastes
