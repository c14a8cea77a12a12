// The real game in a real window under a virtual X server: the scripts tap, and the screenshots
// are checked for what a player would see. The screenshots are kept as test artefacts.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Pixels of the rectangle [x0, x1) × [y0, y1) (fractions of the size) that pass `test`.
  int count(double x0, double x1, double y0, double y1,
            const std::function<bool(std::array<int, 3>)>& test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        n += test(at(x, y)) ? 1 : 0;
      }
    }
    return n;
  }
};

Image load(const fs::path& file) {
  Image image;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return image;
  image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
  stbi_image_free(data);
  return image;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    artefacts_ = fs::path(TRASTES_ARTEFACTS) / "e2e";
    fs::create_directories(artefacts_);
    data_ = fs::temp_directory_path() / ("trastes_e2e_" + std::to_string(::getpid()));
    fs::create_directories(data_);
  }
  void TearDown() override { fs::remove_all(data_); }

  // Runs the windowed game under a virtual X server with `script`; returns the exit status.
  int run(const std::string& name, const std::string& script, const std::string& args = "") {
    const fs::path file = data_ / (name + ".script");
    std::ofstream(file) << script;
    const std::string command = "cd " + artefacts_.string() +
                                " && ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                TRASTES_BINARY + " --data-dir " + data_.string() + " --script " +
                                file.string() + " " + args + " > " + name + ".log 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string log(const std::string& name) {
    std::ifstream in(artefacts_ / (name + ".log"));
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path artefacts_;
  fs::path data_;
};

bool reddish(std::array<int, 3> c) { return c[0] > 110 && c[1] < c[0] / 2 && c[2] < c[0] / 2; }
bool magentaish(std::array<int, 3> c) {
  return c[0] > 90 && c[2] > 90 && c[1] < std::min(c[0], c[2]) / 2;
}
bool yellowish(std::array<int, 3> c) {
  return c[0] > 110 && c[1] > 110 && c[2] < std::min(c[0], c[1]) / 2;
}

TEST_F(Window, GameScreenShowsEachLanesColourAndACyclingBackground) {
  ASSERT_EQ(run("game", "seconds 6\nscreenshot game1.png\nseconds 2\nscreenshot game2.png\nquit\n",
                "--song 6"),
            0)
      << log("game");
  const Image first = load(artefacts_ / "game1.png");
  const Image second = load(artefacts_ / "game2.png");
  ASSERT_EQ(first.width, 540);
  ASSERT_EQ(first.height, 972);
  // Notes and target plates of each lane in their lane's third of the display, lower half.
  EXPECT_GT(first.count(0.0, 0.36, 0.45, 1.0, reddish), 300);
  EXPECT_GT(first.count(0.33, 0.67, 0.45, 1.0, magentaish), 300);
  EXPECT_GT(first.count(0.64, 1.0, 0.45, 1.0, yellowish), 300);
  // The background's hue moves on: the far corners differ between the two shots.
  const auto a = first.at(4, 4);
  const auto b = second.at(4, 4);
  EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 20);
}

// Events the game wrote to its log, of one kind.
int count_events(const std::string& log, const std::string& needle) {
  int n = 0;
  for (auto at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
  return n;
}

TEST_F(Window, TouchesLeadFromTheMenuIntoASongAndBack) {
  // The first tile stands at (240, 165) of the plane; the window shows the plane at 1.125.
  ASSERT_EQ(run("touch",
                "seconds 1\nscreenshot touch_menu.png\nscreen-tap 0 270 186\nuntil room3 200\n"
                "seconds 3\nscreenshot touch_game.png\nback\nuntil room1 100\nseconds 0.5\n"
                "screenshot touch_back.png\nquit\n"),
            0)
      << log("touch");
  const std::string out = log("touch");
  EXPECT_EQ(count_events(out, "\"screen\":\"room3\""), 1) << out;
  EXPECT_EQ(count_events(out, "\"screen\":\"room1\""), 2);
  const Image menu = load(artefacts_ / "touch_menu.png");
  const Image game = load(artefacts_ / "touch_game.png");
  ASSERT_EQ(menu.width, 540);
  // The menu is not the game screen: few pixels of the lanes' colours in the lower half.
  EXPECT_LT(menu.count(0.0, 0.36, 0.75, 1.0, reddish), game.count(0.0, 0.36, 0.75, 1.0, reddish));
}

bool night(std::array<int, 3> c) {  // the house ads' background
  return std::abs(c[0] - 18) < 12 && std::abs(c[1] - 12) < 12 && std::abs(c[2] - 40) < 12;
}

// The whole road with the mouse: a click on a tile, the song played through (by the script's
// perfect play, so the test knows its count), the results under the interstitial, which a tap
// closes, and a click on the menu button.
TEST_F(Window, TheMouseGoesFromTheMenuThroughASongToTheResultsAndBack) {
  const fs::path file = data_ / "mouse.script";
  std::ofstream(file) << "seconds 1\nscreenshot mouse_menu_banner.png\nuntil room3 600\n"
                         "autoplay on\nuntil RoomResumen 4000\nautoplay off\nseconds 1\n"
                         "screenshot mouse_results_ad.png\nscreen-tap 0 500 40\nseconds 1\n"
                         "screenshot mouse_results.png\nstate\nuntil room1 600\nseconds 0.5\n"
                         "screenshot mouse_menu.png\nstore\nquit\n";
  // The clicks wait for the screens they are meant for, as a player would.
  const std::string clicker =
      "click() { xdotool mousemove --window \"$1\" $2 $3 click 1; }; "
      "until w=$(xdotool search --name Trastes 2>/dev/null | head -1) && [ -n \"$w\" ]; do sleep "
      "0.2; done; sleep 2; click $w 270 366; "  // the second tile: (240, 325) of the plane
      "until grep -q RoomResumen mouse.log; do sleep 0.5; done; sleep 3.5; "
      "click $w 371 675";  // the menu button: (330, 600) of the plane
  const std::string command = "cd " + artefacts_.string() +
                              " && ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x1024x24' "
                              "sh -c '" +
                              std::string(TRASTES_BINARY) + " --data-dir " + data_.string() +
                              " --script " + file.string() + " > mouse.log 2>&1 & game=$!; " +
                              clicker + "; wait $game'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log("mouse");
  const std::string out = log("mouse");
  EXPECT_NE(out.find("\"event\":\"state\",\"Cancion\":2"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ContadorAciertos\":185"), std::string::npos);
  EXPECT_NE(out.find("\"sections\":{\"2\":{\"aciertos\":185}}"), std::string::npos);
  EXPECT_EQ(count_events(out, "\"screen\":\"room1\""), 2) << "the menu button led back";

  // The banner: 320 pixels centred along the top of the menu.
  const Image menu = load(artefacts_ / "mouse_menu_banner.png");
  ASSERT_EQ(menu.width, 540);
  EXPECT_GT(menu.count(110.0 / 540, 430.0 / 540, 0, 50.0 / 972, night), 320 * 50 / 2);
  EXPECT_EQ(menu.count(0, 100.0 / 540, 0, 50.0 / 972, night), 0);
  EXPECT_EQ(menu.count(440.0 / 540, 1, 0, 50.0 / 972, night), 0);
  // The interstitial covers the results until it is closed.
  const Image ad = load(artefacts_ / "mouse_results_ad.png");
  const Image results = load(artefacts_ / "mouse_results.png");
  EXPECT_GT(ad.count(0, 1, 0.65, 1, night), 540 * 972 * 0.3 / 2);
  EXPECT_LT(results.count(0, 1, 0.65, 1, night), 540 * 972 * 0.35 / 10);
}

TEST_F(Window, MissingAssetStopsTheGameNamingTheFile) {
  const fs::path assets = data_ / "assets";
  fs::copy(TRASTES_ASSETS_DIR, assets, fs::copy_options::recursive);
  fs::remove(assets / "textures" / "8.png");
  EXPECT_EQ(run("missing", "quit\n", "--assets " + assets.string()), 2);
  EXPECT_NE(log("missing").find("textures/8.png"), std::string::npos) << log("missing");
}

}  // namespace
