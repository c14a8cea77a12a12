// The game itself refuses a damaged asset before its first frame: one line on standard error
// naming the file, exit status 2, and no event on standard output, at once, whatever stands in
// the file's place. The check runs before any window opens, so these runs need no display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "songs/song_table.h"
#include "tests/assets/damaged_files.h"
#include "tests/support/bounded_run.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text.
std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

void cut(const fs::path& file, std::size_t length) {
  test::Bytes bytes = test::read_bytes(file);
  // The minimum stops resize from padding a shorter file with zeros: cutting 30000 bytes at 40000
  // leaves all 30000.
  bytes.resize(std::min(length, bytes.size()));
  test::write_bytes(file, bytes);
}

// What stands in the place of an asset file instead of it: endless bytes, a FIFO that no one
// writes, a folder.
void link_to_dev_zero(const fs::path& file) {
  fs::remove(file);
  fs::create_symlink("/dev/zero", file);
}
void fifo(const fs::path& file) {
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}
void folder(const fs::path& file) {
  fs::remove(file);
  fs::create_directory(file);
}
// The file with the checksum of its first chunk named `name` changed.
std::function<void(const fs::path&)> checksum_off(const char* name) {
  return [name](const fs::path& f) {
    std::size_t at = 0;
    test::write_bytes(f, test::with_checksum_off(test::read_bytes(f), name, at));
  };
}
// The file grown to `bytes`, the new ones a hole that costs no writing.
std::function<void(const fs::path&)> grown_to(std::uintmax_t bytes) {
  return [bytes](const fs::path& f) { fs::resize_file(f, bytes); };
}

TEST(Startup, ADamagedAssetStopsTheGameBeforeItsFirstFrameNamingTheFile) {
  struct Case {
    fs::path file;
    std::function<void(const fs::path&)> damage;
    const char* says = nullptr;  // what the line says of the file, where it matters
  };
  constexpr std::uintmax_t kMiB = 1 << 20;
  const fs::path font = "fonts/font0.ttf";
  const fs::path track = "sounds/" + std::to_string(song_info(4)->backing_sound) + ".ogg";
  const fs::path texture = "textures/8.png";
  const fs::path mipmaps = "textures/8.mipmaps.png";
  std::vector<Case> cases = {
      {font, [](const fs::path& f) { cut(f, 2000); }},
      {font, [](const fs::path& f) { cut(f, 400000); }},
      {"images/7.png", [](const fs::path& f) { test::write_bytes(f, test::Bytes(3000, 'j')); }},
      {texture, [](const fs::path& f) { cut(f, 40000); }},
      {mipmaps, [](const fs::path& f) { cut(f, 40000); }},
      {track, [](const fs::path& f) { cut(f, 30000); }},
      {font, grown_to(32 * kMiB + 1), "33554433 bytes, more than a font could be (32 MiB)"},
      {track, grown_to(64 * kMiB + 1), "67108865 bytes, more than a track could be (64 MiB)"},
      {texture, grown_to(32 * kMiB + 1), "33554433 bytes, more than an image could be (32 MiB)"},
      {mipmaps, grown_to(16 * kMiB + 1), "more than an image's mipmap levels could be (16 MiB)"},
      {font,
       [](const fs::path& f) {
         test::write_bytes(f, test::with_table_filled(test::read_bytes(f), "loca", 0xff));
       }},
  };
  // Found before the first frame though the first menu never draws them, and though they decode.
  for (const fs::path& file : {texture, fs::path("images/7.png")}) {
    cases.push_back({file, checksum_off("IDAT"), "does not match its checksum"});
  }
  for (const fs::path& file : {font, track, texture, mipmaps}) {
    cases.push_back({file, link_to_dev_zero, "it is a device, not a regular file"});
    cases.push_back({file, fifo, "it is a FIFO, not a regular file"});
    cases.push_back({file, folder, "it is a folder, not a regular file"});
  }
  for (const Case& c : cases) {
    test::TempFolder folder;
    const fs::path assets = folder.path() / "assets";
    fs::copy(TRASTES_ASSETS_DIR, assets, fs::copy_options::recursive);
    c.damage(assets / c.file);
    std::ofstream(folder.path() / "script") << "frames 1\nquit\n";
    const std::string command = testing::bounded(
        "env -u DISPLAY ALSOFT_DRIVERS=null " + std::string(TRASTES_BINARY) + " --script " +
        (folder.path() / "script").string() + " --assets " + assets.string() + " --data-dir " +
        folder.path().string() + " > " + (folder.path() / "out").string() + " 2> " +
        (folder.path() / "err").string());
    const int raw = std::system(command.c_str());
    const std::string err = text_of(folder.path() / "err");
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << c.file << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.file << ": " << err;
    EXPECT_NE(err.find((assets / c.file).string()), std::string::npos) << err;
    if (c.says) {
      EXPECT_NE(err.find(c.says), std::string::npos) << c.file << ": " << err;
    }
    EXPECT_EQ(text_of(folder.path() / "out"), "") << c.file;
  }
}

}  // namespace
}  // namespace trastes
