// The phone's copy of the assets (tools/make_phone_assets), which the browser build packages:
// the same pictures and text as the desktop's, in fewer bytes, every file in a stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/asset_stages.h"
#include "content/phone_image.h"
#include "platform/gles/font_tables.h"
#include "platform/gles/glyph_atlas.h"
#include "platform/gles/texture.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;
const fs::path kDesktop = TRASTES_ASSETS_DIR;
const fs::path kPhone = TRASTES_PHONE_ASSETS_DIR;

// stages.txt: each file the page loads, by its stage.
std::map<fs::path, std::string> listed_stages() {
  // Reads pairs separated by whitespace, stage first. If the file can't be opened the map stays
  // empty, and the stage test below then fails at its first staged asset.
  std::ifstream in(kPhone / "stages.txt");
  std::map<fs::path, std::string> files;
  std::string stage, file;
  while (in >> stage >> file) files[file] = stage;
  return files;
}

TEST(PhoneFont, DrawsEveryCharacterTheGameDrawsAsTheFullFontDoes) {
  const GlyphAtlas full(kDesktop / "fonts/font0.ttf");
  const GlyphAtlas subset(kPhone / "fonts/font0.ttf");
  std::string drawn;
  // Builds one string of all the drawn characters in code order, so an index in the failure
  // messages below is an offset from kFirstDrawnCharacter.
  for (int code = kFirstDrawnCharacter; code < kFirstDrawnCharacter + kDrawnCharacters; ++code) {
    drawn += static_cast<char>(code);
  }
  // Sizes are asserted first because the coverage and the texture coordinates can only be compared
  // between atlases of the same dimensions.
  ASSERT_EQ(subset.width(), full.width());
  ASSERT_EQ(subset.height(), full.height());
  EXPECT_EQ(subset.coverage(), full.coverage());
  const auto a = full.layout(drawn), b = subset.layout(drawn);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x0, b[i].x0) << "character " << i;
    EXPECT_EQ(a[i].y1, b[i].y1) << "character " << i;
    EXPECT_EQ(a[i].u0, b[i].u0) << "character " << i;
  }
  EXPECT_LT(fs::file_size(kPhone / "fonts/font0.ttf"),
            fs::file_size(kDesktop / "fonts/font0.ttf") / 4);
}

TEST(PhoneImages, EachJpegLooksTheSameAsItsPicture) {
  // Counted so that the test can't pass with no JPEG compared, as it would if the folders held
  // only PNG files.
  int jpegs = 0;
  for (const char* kind : {"images", "textures"}) {
    for (const auto& entry : fs::directory_iterator(kPhone / kind)) {
      const fs::path file = entry.path();
      // The desktop's picture is a PNG whichever form the phone has: images/3.jpg is compared with
      // images/3.png.
      fs::path png = kDesktop / kind / file.filename();
      png.replace_extension(".png");
      if (file.extension() == ".png") {
        // PSNR is infinite only when there is no error at all, so a picture kept as PNG must match
        // pixel for pixel.
        EXPECT_EQ(psnr_db(decode_png(png), decode_png(file)),
                  std::numeric_limits<double>::infinity())
            << file;
        continue;
      }
      ASSERT_EQ(file.extension(), ".jpg");
      ++jpegs;
      const RgbaImage picture = decode_png(png);
      // Alpha is the fourth byte of each RGBA pixel: indices 3, 7, 11 and so on.
      for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        ASSERT_EQ(picture.pixels[i], 255) << png << " has transparency, which JPEG loses";
      }
      EXPECT_GE(psnr_db(picture, decode_png(file)), kSameLookDb) << file;
      EXPECT_LT(fs::file_size(file), fs::file_size(png)) << file;
    }
  }
  // The screens' backgrounds at least have no transparency.
  EXPECT_GE(jpegs, 3);
}

TEST(PhoneAssets, EveryDesktopAssetHasItsPhoneFormInItsStage) {
  const auto listed = listed_stages();
  for (const auto& entry : fs::recursive_directory_iterator(kDesktop)) {
    if (!entry.is_regular_file()) continue;
    // Made relative to the assets folder so that it matches the keys read from stages.txt, such as
    // fonts/font0.ttf.
    const fs::path file = fs::relative(entry.path(), kDesktop);
    const std::string stage = asset_stage(file);
    if (stage.empty()) continue;  // mipmap levels: the phone's GPU makes them
    fs::path jpeg = file;
    jpeg.replace_extension(".jpg");
    // A file listed under its own name is taken as it is; otherwise its .jpg form is tried, so
    // images/1.png may be listed as images/1.jpg. If neither is listed, the next assert fails.
    const fs::path phone = listed.contains(file) ? file : jpeg;
    ASSERT_TRUE(listed.contains(phone)) << file << " is in no stage";
    EXPECT_EQ(listed.at(phone), stage) << file;
    EXPECT_TRUE(fs::is_regular_file(kPhone / phone)) << phone;
  }
  // The loop compares the list with asset_stage, so a mistake common to both would pass it. These
  // two lines state the expected stages outright.
  EXPECT_EQ(listed.at("fonts/font0.ttf"), kMenuStage);
  EXPECT_EQ(listed.at("sounds/18.ogg"), song_stage(10));
}

}  // namespace
}  // namespace trastes
