/*
 * Drives the whole game without a window, from the menu through a song to the results and back,
 * and checks what it leaves behind. A test starts a GameFixture on a song, or on 0 for the first
 * menu, and feeds it scripts or input frames built by hand. It then reads the event log, the
 * globals, the files in memory or the drawing commands of the last frame. A screen asked for
 * directly has to be settled before the frames after it are measured.
 */
#include <gtest/gtest.h>

#include "app/headless_game.h"
#include "common/images.h"
#include "game/autoplay.h"
#include "results/indicador.h"
#include "results/puntos.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;
using testing::JsonValue;
using Op = DrawCommand::Op;

// The bests are in place before the game starts, because the fixture takes ownership of these
// files when it is built.
std::unique_ptr<MemoryFiles> store_with(const std::string& text) {
  auto files = std::make_unique<MemoryFiles>();
  files->write_atomic("Canciones.ini", text);
  return files;
}

// The green fills drawn in the last frame: their left and right x.
std::vector<std::pair<double, double>> green_fills(const GameFixture& f) {
  // The fills come in drawing order, which on the first menu is the order of the tiles, so fills[n
  // - 1] belongs to song n.
  std::vector<std::pair<double, double>> fills;
  for (const DrawCommand& c : f.renderer.commands()) {
    if (c.op == Op::kRectangle && !c.flag && c.colour == Rgb{0, 255, 0}) {
      fills.emplace_back(c.a.x, c.b.x);
    }
  }
  return fills;
}

TEST(Road, FromTheMenuThroughASongToTheResultsAndBack) {
  GameFixture f(0);
  EXPECT_EQ(f.g().Room, "Menu1");
  // The state and the store are reported while the results are still up, before the tap on the
  // menu button leaves them.
  ASSERT_EQ(f.run_script("frames 2\nselect 3\nautoplay on\nuntil RoomResumen\nautoplay off\n"
                         "state\nstore\ntap 0 330 600\nframes 3\n"),
            RunEnd::kScript);
  const auto state = f.events("state");
  ASSERT_EQ(state.size(), 1u);
  EXPECT_EQ(state[0]["ContadorAciertos"].integer(), 174) << state[0];
  EXPECT_EQ(state[0]["Room"].string(), "Resumen") << state[0];
  const auto store = f.events("store");
  ASSERT_EQ(store.size(), 1u);
  const JsonValue& sections = store[0]["sections"];
  // Comparing the whole lists of keys also proves that the song wrote no other section or entry.
  EXPECT_EQ(sections.keys(), std::vector<std::string>{"3"}) << store[0];
  EXPECT_EQ(sections["3"].keys(), std::vector<std::string>{"aciertos"}) << store[0];
  EXPECT_EQ(sections["3"]["aciertos"].integer(), 174) << store[0];
  const auto writes = f.events("store_write");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0]["section"].string(), "3") << writes[0];
  EXPECT_EQ(writes[0]["aciertos"].integer(), 174) << writes[0];
  EXPECT_EQ(f.game.runtime().screen(), "room1") << "the menu button";
  // The new best fills song 3's bar (the third tile, at y 485) on the menu.
  const auto fills = green_fills(f);
  ASSERT_EQ(fills.size(), 5u);
  // A full bar is 200 px wide, from 140 to 340. An empty one ends where it starts, at 140.
  EXPECT_DOUBLE_EQ(fills[2].first, 140);
  EXPECT_DOUBLE_EQ(fills[2].second, 340);
  EXPECT_DOUBLE_EQ(fills[0].second, 140) << "no best for song 1: an empty fill";
}

TEST(Road, RetryPlaysTheSameSongAgainFromItsStart) {
  GameFixture f(6);
  // Twenty seconds of autoplay give the first run hits and progress, so the zero count and the
  // bars at kBarStart below can only come from a reset. The retry button is pressed with device 1,
  // in separate down and up frames.
  ASSERT_EQ(f.run_script("autoplay on\nseconds 20\nautoplay off\nuntil RoomResumen\n"
                         "touch 1 150 600\nframes 1\nlift 1\nframes 1\n"),
            RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().screen(), "room3");
  EXPECT_EQ(f.g().Cancion, 6);
  EXPECT_EQ(f.g().ContadorAciertos, 0);
  EXPECT_EQ(f.g().Avance, kBarStart);
  EXPECT_EQ(f.g().AvanceAcierto, kBarStart);
  EXPECT_EQ(f.game.note_count(), 566u);
  EXPECT_TRUE(f.renderer.in_3d());
  const auto sounds = f.events("sound");
  // The log covers the whole test, so two plays mean that the retry started sound 10 anew instead
  // of letting the first play run on.
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const JsonValue& e) {
                            return e["op"].string() == "play" && e["sound"].integer() == 10;
                          }),
            2);
}

TEST(Road, BackKeyAfterTwelveHitsStoresThemOverABestOfTen) {
  GameFixture f(2, store_with("; bests\n[2]\naciertos=10\n[5]\naciertos=33\n"));
  while (f.g().ContadorAciertos < 12) {
    InputFrame in;
    // Autoplay needs the length of the coming frame to tell which notes will have reached their
    // targets by its end.
    const auto points = autoplay_points(f.game, f.h.session.next_due_us() - f.h.now_us());
    // Notes that fall due together could overshoot twelve, so the hits so far and the presses
    // already queued are counted together: at 11 hits with two points, one is pressed.
    for (std::size_t i = 0;
         i < points.size() && static_cast<std::size_t>(f.g().ContadorAciertos) + i < 12; ++i) {
      in.touches.push_back({static_cast<int>(i), TouchChange::Kind::kDown, points[i].x, points[i].y,
                            TouchSpace::kScenePlane});
    }
    // Fingers left down by the frame before are lifted. The lifts go in front of the new presses,
    // so a device used in both frames is released before it goes down again.
    for (int d = 0; d < kTouchDevices; ++d) {
      if (f.game.runtime().touches().device(d).down) {
        in.touches.insert(in.touches.begin(),
                          {d, TouchChange::Kind::kUp, 0, 0, TouchSpace::kScenePlane});
      }
    }
    f.frame(in);
  }
  ASSERT_EQ(f.g().ContadorAciertos, 12);
  InputFrame back;
  back.back_key = true;
  f.frame(back);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
  EXPECT_EQ(f.g().Cancion, 0);
  EXPECT_EQ(f.g().ContadorAciertos, 0);
  // Twelve replaces ten in place, and the comment and song 5's best stay as they were.
  EXPECT_EQ(*f.h.files->read("Canciones.ini"), "; bests\n[2]\naciertos=12\n[5]\naciertos=33\n");
}

TEST(Road, BackKeyOnTheResultsGoesToTheFirstMenuWithoutWritingAgain) {
  GameFixture f(1);
  ASSERT_EQ(f.run_script("autoplay on\nuntil RoomResumen\nback\nframes 1\n"), RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
  // The one write is that of the finished song. Leaving the results must not add a second.
  EXPECT_EQ(f.events("store_write").size(), 1u);
}

TEST(Road, BackKeyOnEitherMenuEndsTheGame) {
  // The first script presses back on the first menu, the second after paging to the other one with
  // the right arrow.
  for (const char* script : {"back\nframes 1\n",
                             "touch 0 425 485\nframes 1\nlift 0\nframes 1\n"
                             "back\nframes 1\n"}) {
    GameFixture f(0);
    EXPECT_EQ(f.run_script(script), RunEnd::kGameEnded) << script;
  }
}

TEST(Road, ArrowsPageBetweenTheMenusAndTheLeftOneIsMirrored) {
  GameFixture f(0);
  ASSERT_EQ(f.run_script("touch 0 425 485\nframes 1\nlift 0\nframes 1\n"), RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().screen(), "Menu2");
  EXPECT_EQ(f.g().Room, "Menu2");
  const auto& c = f.renderer.commands();
  const auto arrow = std::find_if(c.begin(), c.end(), [](const DrawCommand& d) {
    return d.op == Op::kImage && d.texture == kArrowImage.number;
  });
  // The iterator is read on the next line, so a missing arrow has to stop the test here.
  ASSERT_NE(arrow, c.end());
  EXPECT_EQ(arrow->b.x, -1) << "drawn mirrored from the first frame";
  ASSERT_EQ(f.run_script("tap 0 40 485\nframes 2\n"), RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
}

TEST(Road, CloseButtonEndsTheGame) {
  GameFixture f(0);
  EXPECT_EQ(f.run_script("tap 0 440 40\nframes 2\n"), RunEnd::kGameEnded);
}

TEST(Tiles, BarsAreScaledByEachSongsOwnDeclaredCount) {
  GameFixture f(0, store_with("[1]\naciertos=122\n[4]\naciertos=276\n[2]\naciertos=abc\n"));
  f.frame();
  const auto fills = green_fills(f);
  ASSERT_EQ(fills.size(), 5u);
  // Song 1 declares 127 notes, so 122 hits fill 200 * 122 / 127 = 192.13 px.
  EXPECT_NEAR(fills[0].second - fills[0].first, 192.13, 0.005);
  EXPECT_DOUBLE_EQ(fills[1].second - fills[1].first, 0) << "a value that is no number reads 0";
  // The stored 276 is more than song 4's declared count, so the fill runs past the 200 px of a
  // full bar.
  EXPECT_NEAR(fills[3].second - fills[3].first, 201.46, 0.005) << "not clamped to the frame";
}

TEST(Results, BarGrowsTwoPixelsAFrameToItsTarget) {
  GameFixture f(1);
  f.g().ContadorAciertos = 1;  // one hit of 127 declared: a target of 3.15 px
  f.game.runtime().goto_screen("RoomResumen");
  // The change of screen is carried out now, so that the first frame counted below already draws
  // the results.
  f.game.runtime().settle_outside_frame();
  std::vector<double> lengths;
  for (int i = 0; i < 4; ++i) {
    f.frame();
    const auto fills = green_fills(f);
    ASSERT_EQ(fills.size(), 1u);
    lengths.push_back(fills[0].second - fills[0].first);
  }
  EXPECT_DOUBLE_EQ(lengths[0], 2);
  EXPECT_DOUBLE_EQ(lengths[1], 4);
  // A third step of two would reach 6, so the bar stops at its target, 400 / 127 = 3.15 px, and
  // stays there.
  EXPECT_NEAR(lengths[2], 400.0 / 127, 1e-9);
  EXPECT_NEAR(lengths[3], 400.0 / 127, 1e-9);
}

// One digit, zero included, stands 70 to the right of x, and each further digit takes off 35: from
// 50, a 9 is drawn at 120, 10 at 85 and 100 at 50.
TEST(Results, CountStandsFurtherLeftForEachDigit) {
  const std::pair<double, double> cases[] = {{0, 70},  {9, 70},  {10, 35},
                                             {99, 35}, {100, 0}, {566, 0}};
  for (const auto& [count, offset] : cases) EXPECT_EQ(puntos_text_x(50, count), 50 + offset);
}

TEST(Results, ReachedBeforeAnySongTheBarsStayEmpty) {
  GameFixture f(0);  // nothing selected since launch: no declared count
  f.game.runtime().goto_screen("RoomResumen");
  f.game.runtime().settle_outside_frame();
  f.frame();
  const auto* bar = f.game.runtime().first<Indicador>();
  ASSERT_NE(bar, nullptr);
  // Dividing by a declared count of 0 would give infinity or NaN, which these exact comparisons
  // with 0 would catch.
  EXPECT_EQ(bar->ValorNota, 0);
  EXPECT_EQ(bar->avance2, 0);
  // Entering the play screen with no song selected must build no notes and still find its way out.
  f.game.runtime().goto_screen("room3");
  f.game.runtime().settle_outside_frame();
  EXPECT_EQ(f.g().ValorNota, 0);
  EXPECT_EQ(f.game.note_count(), 0u);
  f.frame();
  EXPECT_EQ(f.game.runtime().screen(), "RoomResumen") << "no backing track: the run ends at once";
}

}  // namespace
}  // namespace trastes
