// The real game in a real window under a virtual X server: the scripts tap, and the screenshots
// are checked for what a player would see. The screenshots are kept as test artefacts.
#include "tests/e2e/window_runs.h"

namespace {

namespace fs = std::filesystem;
using trastes::testing::events_in;
using trastes::testing::JsonValue;
using trastes::testing::load_screenshot;
using trastes::testing::Screenshot;

class Window : public trastes::testing::WindowRuns {
 protected:
  Window() : WindowRuns("e2e") {}
};

bool reddish(std::array<int, 3> c) { return c[0] > 110 && c[1] < c[0] / 2 && c[2] < c[0] / 2; }
bool magentaish(std::array<int, 3> c) {
  return c[0] > 90 && c[2] > 90 && c[1] < std::min(c[0], c[2]) / 2;
}
bool yellowish(std::array<int, 3> c) {
  return c[0] > 110 && c[1] > 110 && c[2] < std::min(c[0], c[1]) / 2;
}

TEST_F(Window, GameScreenShowsEachLanesColourAndACyclingBackground) {
  ASSERT_EQ(run("game", "seconds 6\nscreenshot game1.png\nframes 60\nscreenshot game2.png\nquit\n",
                "--song 6"),
            0)
      << log("game");
  const Screenshot first = load_screenshot(artefacts_ / "game1.png");
  const Screenshot second = load_screenshot(artefacts_ / "game2.png");
  ASSERT_EQ(first.width, 540);
  ASSERT_EQ(first.height, 972);
  // Notes and target plates of each lane in their lane's third of the display, lower half.
  EXPECT_GT(first.count(0.0, 0.36, 0.45, 1.0, reddish), 300);
  EXPECT_GT(first.count(0.33, 0.67, 0.45, 1.0, magentaish), 300);
  EXPECT_GT(first.count(0.64, 1.0, 0.45, 1.0, yellowish), 300);
  // The background's hue moves on: below the neck, where the screen's colour shows bare, the two
  // shots differ.
  const auto a = first.at(4, 968);
  const auto b = second.at(4, 968);
  EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 20);
}

// How many times the game entered `screen`.
int entries_of(const std::string& log, const std::string& screen) {
  int n = 0;
  for (const JsonValue& e : events_in(log, "screen")) n += e["screen"].string() == screen ? 1 : 0;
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
  EXPECT_EQ(entries_of(out, "room3"), 1) << out;
  EXPECT_EQ(entries_of(out, "room1"), 2);
  const Screenshot menu = load_screenshot(artefacts_ / "touch_menu.png");
  const Screenshot game = load_screenshot(artefacts_ / "touch_game.png");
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
  // The clicks wait for the screens they are meant for, as a player would, but not for ever:
  // a wait that gives up stops the game, and the test fails on its exit status.
  const std::string clicker =
      "click() { xdotool mousemove --window \"$1\" $2 $3 click 1; }; "
      "give_up() { echo \"test: gave up waiting for $1\" >> mouse.log; kill $game; exit 1; }; "
      "n=0; until w=$(xdotool search --name Trastes 2>/dev/null | head -1) && [ -n \"$w\" ]; do "
      "n=$((n+1)); [ $n -le 150 ] || give_up window; sleep 0.2; done; "  // 30 s
      "sleep 2; click $w 270 366; "  // the second tile: (240, 325) of the plane
      "n=0; until grep -q RoomResumen mouse.log; do "
      "n=$((n+1)); [ $n -le 300 ] || give_up RoomResumen; sleep 0.5; done; "  // 150 s
      "sleep 3.5; click $w 371 675";  // the menu button: (330, 600) of the plane
  const std::string command = "cd " + artefacts_.string() + " && ALSOFT_DRIVERS=null " + kRunLimit +
                              TRASTES_IN_VIRTUAL_DISPLAY + " 1280x1024x24 sh -c '" +
                              std::string(TRASTES_BINARY) + " --data-dir " + data_.string() +
                              " --script " + file.string() + " > mouse.log 2>&1 & game=$!; " +
                              clicker + "; wait $game'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log("mouse");
  const std::string out = log("mouse");
  const auto state = events_in(out, "state");
  ASSERT_EQ(state.size(), 1u) << out;
  EXPECT_EQ(state[0]["Cancion"].integer(), 2) << state[0];
  EXPECT_EQ(state[0]["ContadorAciertos"].integer(), 185) << state[0];
  const auto store = events_in(out, "store");
  ASSERT_EQ(store.size(), 1u) << out;
  const JsonValue& sections = store[0]["sections"];
  EXPECT_EQ(sections.keys(), std::vector<std::string>{"2"}) << store[0];
  EXPECT_EQ(sections["2"].keys(), std::vector<std::string>{"aciertos"}) << store[0];
  EXPECT_EQ(sections["2"]["aciertos"].integer(), 185) << store[0];
  EXPECT_EQ(entries_of(out, "room1"), 2) << "the menu button led back";

  // The banner: 320 pixels centred along the top of the menu.
  const Screenshot menu = load_screenshot(artefacts_ / "mouse_menu_banner.png");
  ASSERT_EQ(menu.width, 540);
  // Its neon bottom edge (3 pixels) runs from x 110 to 430 and nowhere else along the top.
  const auto neon = [](std::array<int, 3> c) { return c[0] > 200 && c[1] < 120 && c[2] > 150; };
  EXPECT_GT(menu.count(110.0 / 540, 430.0 / 540, 46.0 / 972, 51.0 / 972, neon), 320 * 3 * 9 / 10);
  EXPECT_EQ(menu.count(0, 100.0 / 540, 0, 60.0 / 972, neon), 0);
  EXPECT_EQ(menu.count(440.0 / 540, 1, 0, 60.0 / 972, neon), 0);
  // The interstitial covers the results until it is closed.
  const Screenshot ad = load_screenshot(artefacts_ / "mouse_results_ad.png");
  const Screenshot results = load_screenshot(artefacts_ / "mouse_results.png");
  EXPECT_GT(ad.count(0, 1, 0.65, 1, night), 540 * 972 * 0.3 / 2);
  EXPECT_LT(results.count(0, 1, 0.65, 1, night), 540 * 972 * 0.35 / 10);
}

bool black(std::array<int, 3> c) { return std::max({c[0], c[1], c[2]}) <= 12; }

// The bars of a letterbox: the rows at the top and the bottom of `shot`, and the columns at its
// sides, that are black from edge to edge where the banner of `ads` (the last place it was put,
// centred along the top) does not cover them.
struct Bars {
  int top = 0, bottom = 0, left = 0, right = 0;
};
Bars bars_of(const Screenshot& shot, const std::vector<JsonValue>& ads) {
  double banner_x = 0, banner_bottom = 0;
  for (const JsonValue& ad : ads) {
    if (ad["op"].string() != "banner_add" && ad["op"].string() != "banner_move") continue;
    banner_x = ad["x"].number();
    banner_bottom = ad["y"].number() + (shot.width - 2 * banner_x) * 50 / 320;
  }
  const auto bare = [&](int x, int y) {
    const bool banner = y < banner_bottom && x >= banner_x && x < shot.width - banner_x;
    return banner || black(shot.at(x, y));
  };
  const auto black_row = [&](int y) {
    for (int x = 0; x < shot.width; ++x) {
      if (!bare(x, y)) return false;
    }
    return true;
  };
  const auto black_column = [&](int x) {
    for (int y = 0; y < shot.height; ++y) {
      if (!bare(x, y)) return false;
    }
    return true;
  };
  Bars bars;
  while (bars.top < shot.height && black_row(bars.top)) ++bars.top;
  while (bars.bottom < shot.height && black_row(shot.height - 1 - bars.bottom)) ++bars.bottom;
  while (bars.left < shot.width && black_column(bars.left)) ++bars.left;
  while (bars.right < shot.width && black_column(shot.width - 1 - bars.right)) ++bars.right;
  return bars;
}

// The plane is fitted and centred in a window of any shape, and the rest of the window shows
// the menu's background art or more of the game's scene: a window wider than the plane and a
// phone's shape taller than it, resized while the game runs.
TEST_F(Window, AResizedWindowShowsNoBarsOnTheMenuOrInASong) {
  ASSERT_EQ(run("whole",
                "display 1280 800\nseconds 1\nscreenshot whole_menu_1280x800.png\n"
                // The tile of song 3, (240, 485) of the plane, shown at 800 / 864 and centred.
                "screen-tap 0 640 449\n"
                "until room3 200\nseconds 3\nscreenshot whole_game_1280x800.png\n"
                "display 412 915\nseconds 1\nscreenshot whole_game_412x915.png\nback\n"
                "until room1 100\nseconds 1\nscreenshot whole_menu_412x915.png\nquit\n"),
            0)
      << log("whole");
  const auto ads = events_in(log("whole"), "ad");
  ASSERT_FALSE(ads.empty()) << log("whole");
  for (const char* name :
       {"whole_menu_1280x800", "whole_game_1280x800", "whole_game_412x915", "whole_menu_412x915"}) {
    SCOPED_TRACE(name);
    const Screenshot shot = load_screenshot(artefacts_ / (std::string(name) + ".png"));
    ASSERT_EQ(shot.width, std::string(name).ends_with("1280x800") ? 1280 : 412);
    const Bars bars = bars_of(shot, ads);
    EXPECT_EQ(bars.top, 0);
    EXPECT_EQ(bars.bottom, 0);
    EXPECT_EQ(bars.left, 0);
    EXPECT_EQ(bars.right, 0);
  }
}

TEST_F(Window, MissingAssetStopsTheGameNamingTheFile) {
  const fs::path assets = data_ / "assets";
  fs::copy(TRASTES_ASSETS_DIR, assets, fs::copy_options::recursive);
  fs::remove(assets / "textures" / "8.png");
  EXPECT_EQ(run("missing", "quit\n", "--assets " + assets.string()), 2);
  EXPECT_NE(log("missing").find("textures/8.png"), std::string::npos) << log("missing");
}

TEST_F(Window, DisplayResizesTheWindowOrEndsTheRunWhereItCannot) {
  ASSERT_EQ(run("display", "display 400 720\nframes 3\nscreenshot display.png\nquit\n"), 0)
      << log("display");
  const Screenshot shot = load_screenshot(artefacts_ / "display.png");
  EXPECT_EQ(shot.width, 400);
  EXPECT_EQ(shot.height, 720);
  // A full-screen window keeps the screen's size: the run ends there, as a failed `until` does.
  EXPECT_EQ(run("display_full", "display 400 720\nquit\n", "--fullscreen"), 1)
      << log("display_full");
  EXPECT_NE(log("display_full").find("script line 1"), std::string::npos) << log("display_full");
  const auto ends = events_in(log("display_full"), "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"].string(), "error");
}

}  // namespace
