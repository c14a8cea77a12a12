// The game's pictures in a real window under a virtual X server, counted by --frame-stats, and
// what a still menu costs. The test runs alone: pictures that a machine busy with other tests
// cannot draw in time are left out by design, and would be counted as missing, and the CPU
// measured would be shared.
#include <cstdio>
#include <utility>

#include "tests/e2e/window_runs.h"

namespace {

using trastes::testing::events_in;

class Window : public trastes::testing::WindowRuns {
 protected:
  Window() : WindowRuns("e2e") {}
};

// The rates of `--frame-stats`, from its line "game N fps, presented M fps"; -1 each where the
// log has no such line.
std::pair<double, double> picture_rates(const std::string& log) {
  const std::size_t at = log.find("trastes: game ");
  double game = -1, presented = -1;
  if (at != std::string::npos) {
    std::sscanf(log.c_str() + at, "trastes: game %lf fps, presented %lf fps", &game, &presented);
  }
  return {game, presented};
}

// Song 7 in the window: the game's frames at 30 a second, with "Fluido" on (the default) a
// picture between each two of them, and with it off one picture a frame.
TEST_F(Window, SmoothPicturesComeBetweenTheGameFramesUnlessTurnedOff) {
  const std::string script = "autoplay on\nseconds 8\nquit\n";
  ASSERT_EQ(run("smooth", script, "--song 7 --frame-stats"), 0) << log("smooth");
  const auto [game, presented] = picture_rates(log("smooth"));
  EXPECT_NEAR(game, 30, 0.6) << log("smooth");
  EXPECT_GT(presented, 1.8 * game) << log("smooth");
  EXPECT_FALSE(events_in(log("smooth"), "hit").empty());

  std::ofstream(data_ / "Ajustes.ini") << "[ajustes]\nfluido=0\n";
  ASSERT_EQ(run("stepped", script, "--song 7 --frame-stats"), 0) << log("stepped");
  const auto [stepped_game, stepped_presented] = picture_rates(log("stepped"));
  EXPECT_NEAR(stepped_game, 30, 0.6) << log("stepped");
  EXPECT_NEAR(stepped_presented, stepped_game, 0.01) << log("stepped");
}

// Runs the rest of its line in the background and reports, on standard error, the CPU that
// process took (clock ticks of user and system time, all its threads) from 4 s after its start
// to 19 s: the first menu at rest, after the start-up's decoding and before the script quits.
constexpr const char* kMenuCpu =
    "sh -c '\"$@\" & p=$!; sleep 4; a=$(cut -d\" \" -f14,15 /proc/$p/stat); sleep 15; "
    "b=$(cut -d\" \" -f14,15 /proc/$p/stat); wait $p; s=$?; "
    "echo \"menu cpu $a $b $(getconf CLK_TCK)\" >&2; exit $s' sh";

// The share of a core the menu took, from kMenuCpu's line; -1 where the log has none.
double menu_cpu_share(const std::string& log) {
  const std::size_t at = log.find("menu cpu ");
  long u0 = 0, s0 = 0, u1 = 0, s1 = 0, hz = 0;
  if (at == std::string::npos ||
      std::sscanf(log.c_str() + at, "menu cpu %ld %ld %ld %ld %ld", &u0, &s0, &u1, &s1, &hz) != 5 ||
      hz <= 0) {
    return -1;
  }
  return static_cast<double>(u1 + s1 - u0 - s0) / static_cast<double>(hz) / 15.0;
}

// The first menu does not change: once it is shown the window draws nothing until it does, at
// the largest display the game is tried on. A tap that changes the screen draws again.
TEST_F(Window, AStillMenuCostsAlmostNothingAndATapDrawsAgain) {
  const std::string script =
      "display 1080 1920\nframes 2\nscreenshot first.png\nseconds 20\nscreenshot still.png\n"
      "select 2\nframes 3\n"
      "screenshot song.png\nquit\n";
  ASSERT_EQ(run("still", script, "", kMenuCpu), 0) << log("still");
  const double share = menu_cpu_share(log("still"));
  std::printf("the still first menu at 1080 x 1920: %.3f of a core\n", share);
  ASSERT_GE(share, 0) << log("still");
  EXPECT_LE(share, 0.05) << log("still");

  // What is shown after 20 s is the menu as it was first drawn, and the song comes after it.
  const auto first = trastes::testing::load_screenshot(artefacts_ / "first.png");
  const auto still = trastes::testing::load_screenshot(artefacts_ / "still.png");
  const auto song = trastes::testing::load_screenshot(artefacts_ / "song.png");
  ASSERT_EQ(first.width, 1080);
  ASSERT_EQ(still.width, 1080);
  ASSERT_EQ(song.width, 1080);
  EXPECT_GT(first.luminance(0, 0, 480, 864), 5) << "a blank picture";
  EXPECT_TRUE(still.rgba == first.rgba);
  EXPECT_FALSE(song.rgba == first.rgba);
  EXPECT_EQ(events_in(log("still"), "screen").back()["screen"].string(), "room3");
}

}  // namespace
