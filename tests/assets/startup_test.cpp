// The game itself refuses a damaged asset before its first frame: one line on standard error
// naming the file, exit status 2, and no event on standard output. The check runs before any
// window opens, so these runs need no display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "songs/song_table.h"
#include "tests/assets/damaged_files.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

void cut(const fs::path& file, std::size_t length) {
  test::Bytes bytes = test::read_bytes(file);
  bytes.resize(std::min(length, bytes.size()));
  test::write_bytes(file, bytes);
}

TEST(Startup, ADamagedAssetStopsTheGameBeforeItsFirstFrameNamingTheFile) {
  struct Case {
    fs::path file;
    std::function<void(const fs::path&)> damage;
  };
  const fs::path track = "sounds/" + std::to_string(song_info(4)->backing_sound) + ".ogg";
  const std::vector<Case> cases = {
      {"fonts/font0.ttf", [](const fs::path& f) { cut(f, 2000); }},
      {"fonts/font0.ttf", [](const fs::path& f) { cut(f, 400000); }},
      {"images/7.png", [](const fs::path& f) { test::write_bytes(f, test::Bytes(3000, 'j')); }},
      {"textures/8.png", [](const fs::path& f) { cut(f, 40000); }},
      {"textures/8.mipmaps.png", [](const fs::path& f) { cut(f, 40000); }},
      {track, [](const fs::path& f) { cut(f, 30000); }},
      {"fonts/font0.ttf",
       [](const fs::path& f) {
         test::write_bytes(f, test::with_table_filled(test::read_bytes(f), "loca", 0xff));
       }},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const fs::path assets = folder.path() / "assets";
    fs::copy(TRASTES_ASSETS_DIR, assets, fs::copy_options::recursive);
    c.damage(assets / c.file);
    std::ofstream(folder.path() / "script") << "frames 1\nquit\n";
    const std::string command =
        "env -u DISPLAY ALSOFT_DRIVERS=null " + std::string(TRASTES_BINARY) + " --script " +
        (folder.path() / "script").string() + " --assets " + assets.string() + " --data-dir " +
        folder.path().string() + " > " + (folder.path() / "out").string() + " 2> " +
        (folder.path() / "err").string();
    const int raw = std::system(command.c_str());
    const std::string err = text_of(folder.path() / "err");
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << c.file << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.file << ": " << err;
    EXPECT_NE(err.find((assets / c.file).string()), std::string::npos) << err;
    EXPECT_EQ(text_of(folder.path() / "out"), "") << c.file;
  }
}

}  // namespace
}  // namespace trastes
