// Every asset is checked at start-up: a cut or damaged image, texture, mipmap levels or track is
// refused with a sentence naming it, never a crash (these tests run under the address sanitiser
// too).
#include <gtest/gtest.h>

#include <string>

#include "app/assets.h"
#include "platform/gles/mipmap_levels.h"
#include "songs/song_table.h"
#include "tests/assets/damaged_files.h"

// The Vorbis decoder keeps some of what it allocated for a setup header it then refuses. The
// game refuses such a file once and exits, so the leak is the library's and harmless; it is not
// counted against these tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libstb.so"; }

namespace trastes {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TRASTES_ASSETS_DIR;

std::vector<fs::path> required_of(const fs::path& kind) {
  std::vector<fs::path> files;
  for (const fs::path& file : required_assets()) {
    if (file.parent_path() == kind) files.push_back(file);
  }
  return files;
}

// The images the check decodes, textures and menu images, each followed by its mipmaps file.
std::vector<fs::path> checked_pngs() {
  std::vector<fs::path> images = required_of("textures");
  for (const fs::path& image : required_of("images")) images.push_back(image);
  std::vector<fs::path> files;
  for (const fs::path& image : images) {
    files.push_back(image);
    files.push_back(mipmaps_file(image));
  }
  return files;
}

// Copies `file` into a folder of its own, damaged, beside the image whose levels it holds if
// it is a mipmaps file; returns its problem.
std::optional<std::string> problem_with(const test::TempFolder& folder, const fs::path& file,
                                        const test::Bytes& bytes) {
  fs::create_directories(folder.path() / file.parent_path());
  test::write_bytes(folder.path() / file, bytes);
  if (file.stem().extension() == ".mipmaps") {
    const fs::path image = file.parent_path() / (file.stem().stem().string() + ".png");
    fs::copy_file(kAssets / image, folder.path() / image);
  }
  return asset_file_problem(folder.path(), file);
}

std::string names(const std::optional<std::string>& problem, const fs::path& file) {
  return problem && problem->find(file.string()) != std::string::npos ? "named" : "not named";
}

TEST(AssetCheck, TheGeneratedAssetsPass) { EXPECT_EQ(check_assets(kAssets), std::nullopt); }

TEST(AssetCheck, TheFirstProblemInAFolderNamesItsFile) {
  for (const fs::path& file : {fs::path("images/7.png"), fs::path("textures/9.mipmaps.png")}) {
    test::TempFolder folder;
    fs::copy(kAssets, folder.path(), fs::copy_options::recursive);
    const fs::path junk = folder.path() / file;
    test::write_bytes(junk, test::Bytes(5000, 'x'));
    const auto problem = check_assets(folder.path());
    ASSERT_TRUE(problem.has_value()) << file;
    EXPECT_EQ(problem->file, junk);
    EXPECT_EQ(names(problem->message, junk), "named") << problem->message;
    EXPECT_EQ(problem->message.find('\n'), std::string::npos) << "one line";
  }
}

TEST(AssetCheck, AFolderWithoutMipmapsPasses) {
  // A player's own assets may have none: the GL makes the levels.
  test::TempFolder folder;
  fs::copy(kAssets, folder.path(), fs::copy_options::recursive);
  int removed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    if (entry.path().stem().extension() == ".mipmaps") {
      fs::remove(entry.path());
      ++removed;
    }
  }
  EXPECT_GT(removed, 0);
  EXPECT_EQ(check_assets(folder.path()), std::nullopt);
}

TEST(AssetCheck, MipmapsOfAnotherImageSizeAreRefusedNamingThem) {
  // The levels of a 128 x 128 plate beside the 1024 x 336 panel.
  test::TempFolder folder;
  const fs::path file = "textures/9.mipmaps.png";
  const auto problem =
      problem_with(folder, file, test::read_bytes(kAssets / "textures/1.mipmaps.png"));
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(names(problem, folder.path() / file), "named") << *problem;
  EXPECT_NE(problem->find("64 x 127 pixels, not the mipmap levels of its 1024 x 336 image"),
            std::string::npos)
      << *problem;
}

// Each says why: where it ends (cut after its header, the image decoder itself gives no reason).
TEST(AssetCheck, EveryImageCutAtAnyLengthIsRefusedNamingItAndTheCut) {
  for (const fs::path& file : checked_pngs()) {
    const test::Bytes png = test::read_bytes(kAssets / file);
    struct Cut {
      std::size_t length;
      std::string says;
    };
    for (const Cut& cut :
         {Cut{0, ": unknown image type"},
          Cut{8, ": it is cut short: it ends at byte 8, before its IEND chunk"},
          Cut{33, ": it is cut short: it ends at byte 33, before its IEND chunk"},
          Cut{png.size() / 3,
              ": it is cut short: it ends at byte " + std::to_string(png.size() / 3) + ", inside"},
          Cut{png.size() - 13, ": it is cut short: it ends at byte " +
                                   std::to_string(png.size() - 13) + ", inside"}}) {
      test::TempFolder folder;
      const auto problem = problem_with(
          folder, file, test::Bytes(png.begin(), png.begin() + std::ptrdiff_t(cut.length)));
      EXPECT_EQ(names(problem, folder.path() / file), "named") << file << " cut at " << cut.length;
      if (problem) {
        EXPECT_NE(problem->find(cut.says), std::string::npos) << *problem;
      }
    }
  }
}

TEST(AssetCheck, ImagesWithBytesChangedAtSeededPlacesAreDecodedOrRefused) {
  std::uint32_t seed = 1;
  for (const fs::path& file : checked_pngs()) {
    const test::Bytes png = test::read_bytes(kAssets / file);
    for (int round = 0; round < 6; ++round, ++seed) {
      // Half the rounds hit the header and first chunks, where sizes and lengths are.
      const std::size_t to = round % 2 == 0 ? 256 : png.size();
      test::TempFolder folder;
      const auto problem = problem_with(folder, file, test::corrupted(png, seed, 3, 8, to));
      if (problem) {
        EXPECT_EQ(names(problem, folder.path() / file), "named") << *problem;
      }
    }
  }
}

TEST(AssetCheck, AChunkThatDoesNotMatchItsChecksumIsRefusedNamingItThoughItDecodes) {
  for (const fs::path& file : checked_pngs()) {
    for (const char* chunk : {"IHDR", "IDAT"}) {
      std::size_t at = 0;
      const test::Bytes png = test::with_checksum_off(test::read_bytes(kAssets / file), chunk, at);
      test::TempFolder folder;
      const auto problem = problem_with(folder, file, png);
      ASSERT_EQ(names(problem, folder.path() / file), "named") << file << " " << chunk;
      EXPECT_NE(problem->find(std::string(": its ") + chunk + " chunk at byte " +
                              std::to_string(at) + " does not match its checksum"),
                std::string::npos)
          << *problem;
    }
  }
}

TEST(AssetCheck, AnImageTooLargeForEveryDeviceIsRefused) {
  const fs::path file = "textures/1.png";
  test::Bytes png = test::read_bytes(kAssets / file);
  png[16] = 0;  // width 0x00001000: 4096 pixels, in the header's first field
  png[17] = 0;
  png[18] = 0x10;
  png[19] = 0;
  test::TempFolder folder;
  const auto problem = problem_with(folder, file, png);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("4096 x 128 pixels, more than 2048"), std::string::npos) << *problem;
}

TEST(AssetCheck, ATrackCutShortIsRefusedAsShorterThanItsSong) {
  const fs::path file = "sounds/" + std::to_string(song_info(3)->backing_sound) + ".ogg";
  const test::Bytes ogg = test::read_bytes(kAssets / file);
  struct Cut {
    std::size_t length;
    const char* says;
  };
  for (const Cut& cut :
       {Cut{0, "not a readable OGG Vorbis file"}, Cut{100, "not a readable"},
        Cut{30000, "shorter than its song"}, Cut{ogg.size() / 2, "shorter than its song"},
        Cut{ogg.size() - 1000, "shorter than its song"}}) {
    test::TempFolder folder;
    const auto problem = problem_with(
        folder, file, test::Bytes(ogg.begin(), ogg.begin() + std::ptrdiff_t(cut.length)));
    EXPECT_EQ(names(problem, folder.path() / file), "named") << "cut at " << cut.length;
    if (problem) {
      EXPECT_NE(problem->find(cut.says), std::string::npos) << *problem;
    }
  }
}

TEST(AssetCheck, ATrackWithBytesAfterItsLastPageIsRefusedSayingHowMany) {
  const fs::path file = "sounds/" + std::to_string(song_info(5)->guitar_sound) + ".ogg";
  const test::Bytes ogg = test::read_bytes(kAssets / file);
  struct Tail {
    const char* what;
    test::Bytes bytes;     // written after the track
    std::uintmax_t zeros;  // then left as a hole in the file, read as zeros
  };
  const std::vector<Tail> tails = {
      // Under a track's size cap, which refuses larger files before any of this is read.
      {"40 MiB of zeros", {}, std::uintmax_t{40} << 20},
      {"a few bytes", test::Bytes(100, 'x'), 0},
      {"half a page again", test::Bytes(ogg.begin() + 4000, ogg.begin() + 6000), 0},
  };
  for (const Tail& tail : tails) {
    test::TempFolder folder;
    fs::create_directories(folder.path() / "sounds");
    test::Bytes bytes = ogg;
    bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
    test::write_bytes(folder.path() / file, bytes);
    fs::resize_file(folder.path() / file, bytes.size() + tail.zeros);
    const auto problem = asset_file_problem(folder.path(), file);
    EXPECT_EQ(names(problem, folder.path() / file), "named") << tail.what;
    const std::string says =
        " has " + std::to_string(tail.bytes.size() + tail.zeros) + " bytes after its last page";
    EXPECT_NE(problem.value_or("").find(says), std::string::npos)
        << tail.what << ": " << problem.value_or("");
  }
}

TEST(AssetCheck, TrackHeadersWithBytesChangedAtSeededPlacesAreReadOrRefused) {
  const fs::path file = "sounds/" + std::to_string(song_info(1)->guitar_sound) + ".ogg";
  const test::Bytes ogg = test::read_bytes(kAssets / file);
  int refused = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    test::TempFolder folder;
    // The identification, comment and setup headers fill the first few kilobytes.
    const auto problem = problem_with(folder, file, test::corrupted(ogg, seed, 2, 0, 4000));
    if (problem) {
      ++refused;
      EXPECT_EQ(names(problem, folder.path() / file), "named") << *problem;
    }
  }
  EXPECT_GT(refused, 0) << "no damage reached the headers";
}

}  // namespace
}  // namespace trastes
