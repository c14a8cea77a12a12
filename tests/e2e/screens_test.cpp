// The menus and the results as a player sees them: each screen's background art drawn first,
// the bars readable over it, and screenshots at a phone's sizes kept as test artefacts (the
// menus, a song mid-play with its hit rings, the results after a few hits and after a full run).
#include "tests/e2e/window_runs.h"

namespace {

namespace fs = std::filesystem;
using trastes::testing::events_in;
using trastes::testing::JsonValue;
using trastes::testing::load_screenshot;
using trastes::testing::Screenshot;

// Song 2 is the shortest, 90.5 s.
constexpr int kSong = 2;

// A bar's black background at 0.7 over the art reads as a bar: its rectangle (x0, y0)–(x1, y1)
// of the plane is clearly darker than the background just above and below it, and that
// background is not itself black.
void expect_bar_background_visible(const Screenshot& shot, double x0, double y0, double x1,
                                   double y1) {
  const double inside = shot.luminance(x0 + 2, y0 + 4, x1 - 2, y1 - 4);
  const double above = shot.luminance(x0, y0 - 14, x1, y0 - 4);
  const double below = shot.luminance(x0, y1 + 4, x1, y1 + 14);
  EXPECT_GT(std::min(above, below), 20) << "the art around the bar is nearly black";
  EXPECT_LT(inside, 0.6 * std::min(above, below))
      << "inside " << inside << ", above " << above << ", below " << below;
}

class Screens : public trastes::testing::WindowRuns {
 protected:
  Screens() : WindowRuns("screens") {}
};

TEST_F(Screens, BackgroundArtIsTheFirstDrawOfTheMenusAndTheResultsAndNotOfTheGame) {
  ASSERT_EQ(run("draws",
                "frames 1\ndraws\ntap 0 425 485\nframes 2\ndraws\nselect 6\nframes 2\ndraws\n"
                "autoplay on\nuntil RoomResumen\nframes 1\ndraws\nquit\n",
                "--headless"),
            0)
      << log("draws");
  const auto draws = events_in(log("draws"), "draws");
  ASSERT_EQ(draws.size(), 4u) << log("draws");
  struct Expected {
    const char* screen;
    int image;  // 0: none
  };
  const Expected expected[] = {{"room1", 15}, {"Menu2", 16}, {"room3", 0}, {"RoomResumen", 17}};
  for (std::size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(expected[i].screen);
    const JsonValue& commands = draws[i]["commands"];
    ASSERT_GT(commands.size(), 1u);
    int backgrounds = 0;
    for (std::size_t c = 0; c < commands.size(); ++c) {
      backgrounds += commands[c]["op"].string() == "background_image" ? 1 : 0;
    }
    if (expected[i].image == 0) {
      EXPECT_EQ(backgrounds, 0);
    } else {
      EXPECT_EQ(backgrounds, 1);
      EXPECT_EQ(commands[0]["op"].string(), "background_image") << commands[0];
      EXPECT_EQ(commands[0]["image"].integer(), expected[i].image) << commands[0];
    }
  }
}

struct ShotCase {
  int width, height;
  bool full_run;  // false: a few hits, then the song plays out untouched
};

class ScreenShots : public Screens, public ::testing::WithParamInterface<ShotCase> {};

// The menus, five moments of play with autoplay's hit rings, and the results.
TEST_P(ScreenShots, MenusPlayAndResultsReadAsDesignedScreens) {
  const ShotCase c = GetParam();
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  const std::string run_name = (c.full_run ? "full_" : "few_") + size;
  const std::string results = "results_" + run_name + ".png";
  std::ostringstream script;
  script << "display " << c.width << " " << c.height << "\nseconds 1\n";
  if (!c.full_run) {
    script << "screenshot menu1_" << size << ".png\ntap 0 425 485\nseconds 1\nscreenshot menu2_"
           << size << ".png\ntap 0 55 485\nseconds 1\n";
  }
  // A ring lasts a few frames after its hit: of shots a fifth of a second apart, some show one.
  script << "select " << kSong << "\nautoplay on\nseconds " << (c.full_run ? 40 : 12) << "\n";
  for (const char* moment : {"a", "b", "c", "d", "e"}) {
    script << "screenshot play_" << run_name << "_" << moment << ".png\nseconds 0.2\n";
  }
  // Perfect play's fingers are still down when it is switched off: they lift, as a player's
  // would, before the results come (where one would hold the retry button).
  if (!c.full_run) script << "autoplay off\nlift 0\nlift 1\nlift 2\nlift 3\n";
  // The back key closes the interstitial over the results, and only that; the bar then grows
  // for up to 200 frames (counted as frames: a busy machine draws fewer in a second). A second
  // back key leaves the results.
  script << "until RoomResumen 20000\nseconds 1\nback\nframes 220\nscreenshot " << results
         << "\nstate\nback\nuntil room1 100\nquit\n";
  ASSERT_EQ(run(run_name, script.str()), 0) << log(run_name);
  const auto states = events_in(log(run_name), "state");
  ASSERT_EQ(states.size(), 1u) << log(run_name);
  ASSERT_EQ(states[0]["screen"].string(), "RoomResumen") << "the first back key closed the ad";
  const std::int64_t hits = states[0]["ContadorAciertos"].integer();

  const Screenshot shot = load_screenshot(artefacts_ / results);
  ASSERT_EQ(shot.width, c.width);
  ASSERT_EQ(shot.height, c.height);
  // The results' bar: background (40, 380)–(440, 420), green from its left end.
  const double fill_end = 40 + 400.0 * static_cast<double>(hits) / 186;
  if (c.full_run) {
    // Perfect play, though a slow software GL can let a note slip between two frames.
    EXPECT_GT(hits, 120);
    const auto green = shot.mean(44, 384, fill_end - 4, 416);
    EXPECT_GT(green[1], 220);
    EXPECT_LT(std::max(green[0], green[2]), 40);
  } else {
    EXPECT_GT(hits, 0);
    EXPECT_LT(fill_end, 200) << hits << " hits are not a few";
    // Where the green has not reached, the bar's background shows its full length.
    expect_bar_background_visible(shot, fill_end + 10, 380, 440, 420);
    // So do the tiles' bars on the menu (the first tile's, (140, 65)–(340, 95)).
    expect_bar_background_visible(load_screenshot(artefacts_ / ("menu1_" + size + ".png")), 140, 65,
                                  340, 95);
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreenShots,
                         ::testing::Values(ShotCase{540, 972, false}, ShotCase{540, 972, true},
                                           ShotCase{1080, 1920, false}, ShotCase{1080, 1920, true}),
                         [](const auto& shot_case) {
                           return std::to_string(shot_case.param.width) + "x" +
                                  std::to_string(shot_case.param.height) +
                                  (shot_case.param.full_run ? "FullRun" : "FewHits");
                         });

}  // namespace
