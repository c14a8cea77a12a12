// With "Reducir destellos" on, the game screen's background no longer flashes at every hit: the
// colour it is cleared to glides to each new hue, while the hue the game keeps moves as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/hsv.h"
#include "game/autoplay.h"
#include "play/lighting.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// The hue of a colour on the game's scale: 255 the full circle.
double hue_of(Rgb c) {
  const double r = c.r, g = c.g, b = c.b;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi == lo) return 0;
  double sixths = hi == r   ? (g - b) / (hi - lo)
                  : hi == g ? 2 + (b - r) / (hi - lo)
                            : 4 + (r - g) / (hi - lo);
  if (sixths < 0) sixths += 6;
  return sixths / 6 * 255;
}

double circle_gap(double a, double b) { return std::abs(std::remainder(a - b, 255.0)); }

struct Frame {
  double hue;  // the game's `hue` after the frame
  Rgb background;
  std::int64_t hits;
};

// Song 6 played through by perfect play, as the script's autoplay plays it.
std::vector<Frame> play_song_6(bool reducir) {
  auto files = std::make_unique<MemoryFiles>();
  files->write_atomic("Ajustes.ini",
                      std::string("[ajustes]\nreducir_destellos=") + (reducir ? "1" : "0") + "\n");
  GameFixture f(6, std::move(files));
  std::vector<Frame> frames;
  std::vector<int> down;
  constexpr std::int64_t kFrameUs = 1'000'000 / 30;
  while (f.game.runtime().screen() == "room3" && frames.size() < 20000) {
    InputFrame in;
    for (const int device : down)
      in.touches.push_back({device, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition});
    down.clear();
    const auto points = autoplay_points(f.game, kFrameUs);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const int device = static_cast<int>(i);
      in.touches.push_back(
          {device, TouchChange::Kind::kDown, points[i].x, points[i].y, TouchSpace::kScenePlane});
      down.push_back(device);
    }
    f.frame(in);
    if (f.game.runtime().screen() != "room3") break;
    frames.push_back(
        {f.g().hue, f.renderer.background(), static_cast<std::int64_t>(f.g().ContadorAciertos)});
  }
  return frames;
}

TEST(BackgroundGlide, TheGentlerBackgroundNeverJumpsWhileTheHueDoes) {
  const std::vector<Frame> off = play_song_6(false);
  const std::vector<Frame> on = play_song_6(true);
  ASSERT_EQ(on.size(), off.size());
  ASSERT_GT(off.back().hits, 100);

  // The densest 10 s of the song: 300 frames with the most hits.
  constexpr std::size_t kWindow = 300;
  std::size_t densest = 0;
  std::int64_t most = 0;
  for (std::size_t i = kWindow; i < off.size(); ++i) {
    const std::int64_t hits = off[i].hits - off[i - kWindow].hits;
    if (hits > most) most = hits, densest = i - kWindow;
  }
  EXPECT_GT(most, 30) << "more than three jumps a second at their densest";

  double worst_off = 0, worst_on = 0;
  for (std::size_t i = 0; i < off.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(on[i].hue, off[i].hue) << "the game's hue moves as ever";
    // The background steps before the notes, whose hits change the hue for the next frame.
    const double shown_hue = i == 0 ? 1.5 : off[i - 1].hue + 0.5;
    ASSERT_EQ(off[i].background,
              hsv_colour(shown_hue, Fondo_Colores::kSaturation, Fondo_Colores::kValue));
    if (i <= densest || i >= densest + kWindow) continue;
    worst_off =
        std::max(worst_off, circle_gap(hue_of(off[i].background), hue_of(off[i - 1].background)));
    worst_on =
        std::max(worst_on, circle_gap(hue_of(on[i].background), hue_of(on[i - 1].background)));
  }
  EXPECT_LE(worst_on, 16) << "the drawn hue moves by at most 16 a frame";
  EXPECT_GT(worst_off, 40) << "without it, the hits make the background jump";
}

}  // namespace
}  // namespace trastes
