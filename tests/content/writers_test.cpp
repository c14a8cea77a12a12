// The asset writers: what they write reads back as written, and a failure says which file.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/image.h"
#include "content/ogg_writer.h"
#include "tests/content/decoded_track.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;

// Each test writes a file into a folder of its own, reads it back with a separate decoder and
// compares the result with what went in. Sound is lossy, so it is judged by its error against the
// tone's energy, while pixels must match byte for byte. The last test gives both writers a path
// they cannot open and looks for that path in the exception's text.
class Writers : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("trastes_writers_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown left behind, which expect_only would otherwise
    // count.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Nothing but `name` is left in the folder: no partial file beside it.
  void expect_only(const std::string& name) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{name});
  }

  fs::path dir_;
};

TEST_F(Writers, OggVorbisReadsBackAtItsRateAndLengthWithTheSameSound) {
  // A length that is no whole number of the writer's blocks, to cover the last short one.
  constexpr int kRate = 48000, kFrames = 48000 + 37;
  std::vector<float> tone(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / kRate));
  }
  const fs::path path = dir_ / "tone.ogg";
  write_ogg_vorbis(path, tone, kRate, 0.3f, 7);
  expect_only("tone.ogg");

  const test::DecodedTrack decoded = test::decode_track(path.string());
  EXPECT_EQ(decoded.rate_hz, kRate);
  EXPECT_EQ(decoded.channels, 1);
  // Fatal, because the loop below indexes the decoded samples by the tone's length.
  ASSERT_EQ(decoded.samples.size(), tone.size());
  double error = 0.0, energy = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    error += std::pow(decoded.samples[i] - tone[i], 2);
    energy += std::pow(tone[i], 2);
  }
  // A sine of amplitude 0.5 has a mean square of 0.125, so the mean squared error must stay below
  // 0.00125.
  EXPECT_LT(error / energy, 0.01) << "the decoded tone differs from the one written";
}

TEST_F(Writers, PngReadsBackPixelForPixel) {
  Image image(3, 2, {0, 0, 0, 0});
  image.at(0, 0) = {1, 0, 0, 1};
  // Tells rounding from truncation: 0.5 * 255 = 127.5 must read back as 128, and 0.25 * 255 =
  // 63.75 as 64.
  image.at(2, 0) = {0, 0.5, 1, 0.25};
  image.at(1, 1) = {2.0, -1.0, 1, 1};  // out of range: clamped
  const fs::path path = dir_ / "tiny.png";
  write_png(path, image);
  expect_only("tiny.png");

  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` gets the file's own count.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  const std::vector<unsigned char> read(pixels, pixels + 3 * 2 * 4);
  stbi_image_free(pixels);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  // Rows run from the top, four bytes a pixel: (1, 1) starts at byte (1 * 3 + 1) * 4 = 16.
  EXPECT_EQ(read, (std::vector<unsigned char>{255, 0, 0, 255, 0,   0, 0,   0,   0, 128, 255, 64,  //
                                              0,   0, 0, 0,   255, 0, 255, 255, 0, 0,   0,   0}));
}

TEST_F(Writers, FailuresNameTheFile) {
  // Never created, so neither writer can open its file there.
  const fs::path missing = dir_ / "no_such_folder";
  const auto expect_named = [](auto write, const fs::path& path) {
    try {
      write(path);
      ADD_FAILURE() << "writing " << path << " did not fail";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
  };
  const std::vector<float> samples(100, 0.0f);
  expect_named([&](const fs::path& p) { write_ogg_vorbis(p, samples, 48000, 0.3f, 1); },
               missing / "a.ogg");
  expect_named([](const fs::path& p) { write_png(p, Image(2, 2)); }, missing / "a.png");
}

}  // namespace
}  // namespace trastes
