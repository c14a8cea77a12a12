// The scene's textures are decoded in the background once the first picture shows: the batch
// gives each file's pixels in its order, or the first file at fault, and a game closed meanwhile
// need not wait for the files it has not begun.
#include "platform/gles/texture_batch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/gles/gl_test_support.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;

// Image N is N x 1 pixels of grey N.
fs::path grey(const testing::TestAssets& assets, int n) {
  const fs::path file = fs::path("textures") / (std::to_string(n) + ".png");
  std::vector<std::uint8_t> pixels(std::size_t(n) * 4, 255);
  for (std::size_t x = 0; x < pixels.size(); x += 4) {
    pixels[x] = pixels[x + 1] = std::uint8_t(n);
    pixels[x + 2] = 0;
  }
  assets.write_png(file, n, 1, pixels);
  return assets.dir() / file;
}

TEST(TextureBatch, GivesEachFileInItsOrder) {
  testing::TestAssets assets;
  TextureBatch batch({grey(assets, 3), grey(assets, 1), grey(assets, 2)});
  // Done by itself, with no one waiting for it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!batch.done() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(batch.done());
  const std::vector<TextureImage> images = batch.take();
  ASSERT_EQ(images.size(), 3u);
  for (const auto& [image, n] : {std::pair{&images[0], 3}, {&images[1], 1}, {&images[2], 2}}) {
    EXPECT_EQ(image->base.width, n);
    EXPECT_EQ(image->base.pixels.front(), n);
  }
}

TEST(TextureBatch, AFileAtFaultIsNamed) {
  testing::TestAssets assets;
  const fs::path missing = assets.dir() / "textures" / "absent.png";
  TextureBatch batch({grey(assets, 1), missing, grey(assets, 2)});
  try {
    batch.take();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
}

// A 2048 x 1024 image whose header says 2048 rows: the decoder inflates all it has, a few
// milliseconds' work, then fails for want of pixels, keeping nothing.
fs::path slow_to_fail(const testing::TestAssets& assets) {
  const fs::path file = assets.dir() / "textures" / "slow.png";
  assets.write_png("textures/slow.png", 2048, 1024,
                   std::vector<std::uint8_t>(std::size_t{2048} * 1024 * 4, 128));
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes[22] = 0x08;  // the height's second byte from the end: 1024 becomes 2048
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return file;
}

TEST(TextureBatch, DestroyedEarlyItLeavesTheFilesNotBegun) {
  // Decoded through, five thousand of them would take ten seconds or more.
  testing::TestAssets assets;
  const fs::path slow = slow_to_fail(assets);
  const auto start = std::chrono::steady_clock::now();
  { TextureBatch batch(std::vector<fs::path>(5000, slow)); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace trastes
