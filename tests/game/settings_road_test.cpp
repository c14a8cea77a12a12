// The settings screen as a player reaches it: from the first menu's button, through its controls,
// and back by the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_names.h"
#include "game/calibracion.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// Holds "Ajustes.ini" alone, in memory. The pointer is moved into the GameFixture, which the game
// then reads its settings from and writes them back to.
std::unique_ptr<MemoryFiles> settings_file(const std::string& text) {
  auto files = std::make_unique<MemoryFiles>();
  files->write_atomic("Ajustes.ini", text);
  return files;
}

// The texts the last frame drew.
std::vector<std::string_view> texts(const GameFixture& f) {
  // The views own no characters, so the tests look at them before running another frame.
  std::vector<std::string_view> out;
  for (const DrawCommand& c : f.renderer.commands()) {
    if (c.op == DrawCommand::Op::kText) out.push_back(f.renderer.list().text(c));
  }
  return out;
}

// The centre height of each lit switch track the last frame drew.
std::vector<double> lit_tracks(const GameFixture& f) {
  std::vector<double> out;
  for (const DrawCommand& c : f.renderer.commands()) {
    // The colour and the exact width of 90 single out a lit track among the frame's other
    // rectangles. Its centre comes out as 460 or 620, the same heights the scripts tap to flip the
    // switches.
    if (c.op == DrawCommand::Op::kRectangle && !c.flag && c.colour == Rgb{40, 170, 90} &&
        c.b.x - c.a.x == 90) {
      out.push_back((c.a.y + c.b.y) / 2);
    }
  }
  return out;
}

// Events pile up over the fixture's whole life, so a second script's screens follow those of the
// first.
std::vector<std::string> screens_entered(const GameFixture& f) {
  std::vector<std::string> names;
  for (const auto& e : f.events("screen")) names.push_back(e["screen"].string());
  return names;
}

TEST(SettingsRoad, InByItsButtonTheOffsetChangedByTheButtonsOutByTheBackKey) {
  // The file has a comment line and lacks both switch keys, so the test also covers the defaults
  // and what a rewrite keeps.
  GameFixture f(0, settings_file("; mine\n[ajustes]\ndesfase_ms=20\n"));
  // Opens the settings, presses the right button twice and the left one once (20 + 5 + 5 - 5 =
  // 25), flips both switches and goes back. One state is taken before the changes and one after
  // leaving.
  ASSERT_EQ(
      f.run_script("frames 2\ntap 0 40 40\nframes 2\nstate\n"
                   "tap 0 410 200\nframes 2\ntap 0 410 200\nframes 2\ntap 0 70 200\nframes 2\n"
                   "tap 0 240 460\nframes 2\ntap 0 240 620\nframes 2\nback\nframes 2\nstate\n"),
      RunEnd::kScript);
  EXPECT_EQ(screens_entered(f), (std::vector<std::string>{"room1", "RoomAjustes", "room1"}));
  const auto state = f.events("state");
  ASSERT_EQ(state.size(), 2u);
  EXPECT_EQ(state[0]["Room"].string(), "Ajustes");
  EXPECT_EQ(state[0]["offset_ms"].integer(), 20);
  EXPECT_EQ(state[1]["offset_ms"].integer(), 25) << "+5, +5, -5";
  EXPECT_EQ(f.game.ajustes().ajustes().reducir_destellos, true) << "the switch";
  EXPECT_EQ(f.game.ajustes().ajustes().fluido, false) << "the other switch, on by default";
  // The comment and the section stay, the offset is replaced on its own line, and the two keys
  // that were absent follow it as 1 and 0.
  EXPECT_EQ(f.h.files->read("Ajustes.ini"),
            "; mine\n[ajustes]\ndesfase_ms=25\nreducir_destellos=1\nfluido=0\n");
  EXPECT_EQ(f.game.runtime().screen(), "room1");

  // Out by its own button as well.
  ASSERT_EQ(f.run_script("tap 0 40 40\nframes 2\ntap 0 240 770\nframes 2\n"), RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
  // Three screens from the first script, then the settings and the menu again.
  EXPECT_EQ(screens_entered(f).size(), 5u);
}

TEST(SettingsRoad, TheButtonsStopAtTheEndsOfTheRange) {
  // Each case is a starting offset, the x of the button to press, and the offset expected. The
  // first two start one step of 5 from an end, the third on it.
  for (const auto& [start, button, end] :
       {std::tuple{495, 410, 500}, std::tuple{-295, 70, -300}, std::tuple{500, 410, 500}}) {
    SCOPED_TRACE(start);
    GameFixture f(0, settings_file("[ajustes]\ndesfase_ms=" + std::to_string(start) + "\n"));
    // Pressed twice: from 495 the first press reaches 500 and the second must leave it there.
    const std::string press = "tap 0 " + std::to_string(button) + " 200\nframes 2\n";
    ASSERT_EQ(f.run_script("tap 0 40 40\nframes 2\n" + press + press + "state\n"), RunEnd::kScript);
    EXPECT_EQ(f.events("state").at(0)["offset_ms"].integer(), end);
  }
}

// Each switch shows its own setting: the lit track stands in the box of the switch that is on.
TEST(SettingsRoad, EachSwitchShowsItsOwnSetting) {
  GameFixture f(0);
  ASSERT_EQ(f.run_script("tap 0 40 40\nframes 2\n"), RunEnd::kScript);
  EXPECT_EQ(lit_tracks(f), (std::vector<double>{620})) << "\"Fluido\" alone is on at first";
  // Flipping both swaps which one is lit, so a switch that showed its neighbour's setting would
  // fail here or above.
  ASSERT_EQ(f.run_script("tap 0 240 620\nframes 2\ntap 0 240 460\nframes 2\n"), RunEnd::kScript);
  EXPECT_EQ(lit_tracks(f), (std::vector<double>{460}));
  const auto drawn = texts(f);
  for (const char* label : {"Reducir", "destellos", "Fluido"}) {
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), label), 1) << label;
  }
}

// While calibrating, only the way back answers besides the calibration's own buttons.
TEST(SettingsRoad, WhileCalibratingTheOtherControlsStandAside) {
  GameFixture f(0, settings_file("[ajustes]\ndesfase_ms=20\n"));
  ASSERT_EQ(f.run_script("tap 0 40 40\nframes 2\ntap 0 240 320\nframes 2\n"), RunEnd::kScript);
  ASSERT_TRUE(calibrating(f.game.context()));
  // The calibration button is among them: a second tap on it must not create another Calibracion,
  // hence the live count of one below.
  for (const char* control : {"70 200", "410 200", "240 320", "240 460", "240 620"}) {
    ASSERT_EQ(f.run_script(std::string("tap 0 ") + control + "\nframes 2\n"), RunEnd::kScript);
  }
  EXPECT_EQ(f.game.runtime().live_count(Calibracion::kType), 1u);
  EXPECT_EQ(f.h.files->read("Ajustes.ini"), "[ajustes]\ndesfase_ms=20\n");
  EXPECT_EQ(f.game.ajustes().ajustes().desfase_ms, 20);
  // "Fluido" is still on by default, so no lit track means that the switches are not drawn at all.
  EXPECT_TRUE(lit_tracks(f).empty());
  const auto drawn = texts(f);
  for (const char* label : {"-", "+", "Calibrar", "Reducir", "destellos", "Fluido"}) {
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), label), 0) << label;
  }

  ASSERT_EQ(f.run_script("tap 0 240 770\nframes 2\n"), RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
}

TEST(SettingsRoad, EnteringLeavesTheSelectionAndTheArrowsNeverReachIt) {
  GameFixture f(0);
  Globals& g = f.g();
  // Values set by hand, each different, so that a reset or a mix-up on entering the screen would
  // show.
  g.Cancion = 4;
  g.Pista = 6;
  g.Guitarras = 7;
  g.ContadorAciertos = 9;
  f.game.runtime().goto_screen(kSettingsScreen.name);
  f.frames(1);
  ASSERT_EQ(f.game.runtime().screen(), kSettingsScreen.name);
  EXPECT_EQ(g.Cancion, 4);
  EXPECT_EQ(g.Pista, 6);
  EXPECT_EQ(g.Guitarras, 7);
  EXPECT_EQ(g.ContadorAciertos, 9);
  EXPECT_EQ(g.Room, "Ajustes");

  // The screen order ends at the results for the arrows, and the settings lead nowhere by it.
  f.game.runtime().goto_next();
  // The frame gives a requested change the time to happen, so staying on the same screen is a real
  // result.
  f.frames(1);
  EXPECT_EQ(f.game.runtime().screen(), kSettingsScreen.name);
  f.game.runtime().goto_screen(kResultsScreen.name);
  f.frames(1);
  f.game.runtime().goto_next();
  f.frames(1);
  EXPECT_EQ(f.game.runtime().screen(), kResultsScreen.name);
}

}  // namespace
}  // namespace trastes
