// The renderer draws an image's stored mipmap levels where they lie beside it, and makes its own
// where they do not; the images given to it at start are on the GPU before any frame draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/gles/gles_renderer.h"
#include "platform/gles/mipmap_levels.h"
#include "tests/gles/gl_test_support.h"

namespace trastes {
namespace {

constexpr int kSide = 64;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

RgbaImage filled(int side, Rgb colour) {
  RgbaImage image{side, side, {}};
  for (int i = 0; i < side * side; ++i) {
    image.pixels.insert(image.pixels.end(), {colour.r, colour.g, colour.b, 255});
  }
  return image;
}

class StoredLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
    assets_ = std::make_unique<testing::TestAssets>();
    // Image 1 is red; its stored levels are green, so that a small draw shows which it used.
    const RgbaImage red = filled(kSide, kRed);
    assets_->write_png("images/1.png", kSide, kSide, red.pixels);
    const RgbaImage levels = stack_levels(mipmap_levels(filled(kSide, kGreen)));
    assets_->write_png("images/1.mipmaps.png", levels.width, levels.height, levels.pixels);
  }

  // The colour at the centre of image 1 drawn at `scale` in the middle of the plane.
  Rgb drawn(GlesRenderer& renderer, double scale) {
    renderer.set_display_size({testing::kWindowWidth, testing::kWindowHeight});
    renderer.begin_frame({0, 0, 0});
    renderer.draw_image(1, 240, 432, scale, scale, kWhite);
    renderer.end_frame();
    int width = 0, height = 0;
    const std::vector<std::uint8_t> frame = renderer.read_pixels(width, height);
    const std::uint8_t* p =
        &frame[(std::size_t(height / 2) * std::size_t(width) + std::size_t(width / 2)) * 4];
    return {p[0], p[1], p[2]};
  }

  std::filesystem::path image(const char* name) const { return assets_->dir() / "images" / name; }

  std::unique_ptr<testing::TestAssets> assets_;
};

bool near(Rgb got, Rgb want) {
  return std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
         std::abs(got.b - want.b) <= 8;
}

TEST_F(StoredLevels, ASmallImageIsDrawnFromItsStoredLevels) {
  GlesRenderer renderer(assets_->dir());
  // At an eighth, 64 pixels cover about 9 of the display's: the third level or below.
  EXPECT_TRUE(near(drawn(renderer, 1.0 / 8), kGreen));
  EXPECT_TRUE(near(drawn(renderer, 2), kRed)) << "enlarged, the image itself";
}

TEST_F(StoredLevels, WithoutThemTheLevelsAreMadeFromTheImage) {
  std::filesystem::remove(image("1.mipmaps.png"));
  GlesRenderer renderer(assets_->dir());
  EXPECT_TRUE(near(drawn(renderer, 1.0 / 8), kRed));
}

TEST_F(StoredLevels, ImagesGivenAtStartAreLoadedWithTheRenderer) {
  GlesRenderer preloaded(assets_->dir(), std::vector<int>{1});
  GlesRenderer on_demand(assets_->dir());
  // Gone from the folder: only the image already on the GPU can still be drawn.
  std::filesystem::remove(image("1.png"));
  std::filesystem::remove(image("1.mipmaps.png"));
  EXPECT_TRUE(near(drawn(preloaded, 1.0 / 8), kGreen));
  EXPECT_THROW(drawn(on_demand, 2), std::runtime_error);
}

TEST_F(StoredLevels, ADamagedLevelsFileStopsTheRendererNamingIt) {
  const RgbaImage wrong = stack_levels(mipmap_levels(filled(kSide / 2, kGreen)));
  assets_->write_png("images/1.mipmaps.png", wrong.width, wrong.height, wrong.pixels);
  try {
    GlesRenderer renderer(assets_->dir(), std::vector<int>{1});
    ADD_FAILURE() << "levels of a 32 x 32 image were taken for a 64 x 64 one";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(image("1.mipmaps.png").string()), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace trastes
