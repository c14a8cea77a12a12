// The game's pictures in a real window under a virtual X server, counted by --frame-stats. The
// test runs alone: pictures that a machine busy with other tests cannot draw in time are left
// out by design, and would be counted as missing.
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

}  // namespace
