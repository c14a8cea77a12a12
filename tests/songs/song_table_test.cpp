// The ten rows of the song table as the game is balanced on them, typed here from the design
// rather than read from the game, and seen both in the table and in a real selection from the
// menus: the globals, the two tracks that start, and the pace of the game screen's frames.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "app/headless_game.h"
#include "songs/song_table.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

struct Row {
  int song;
  int declared_notes;
  int backing_sound;  // Pista
  int guitar_sound;   // Guitarras
  int velocidad;      // px per tick
  int desired_fps;    // ticks per s
  int frame_rate;     // frames per s of the game screen
};

constexpr std::array<Row, 10> kRows{{
    {1, 127, 1, 0, 16, 27, 27},
    {2, 186, 2, 3, 20, 27, 30},
    {3, 174, 4, 5, 20, 30, 30},
    {4, 274, 6, 7, 24, 30, 30},
    {5, 289, 8, 9, 24, 30, 30},
    {6, 566, 10, 11, 20, 30, 30},
    {7, 384, 12, 13, 20, 30, 30},
    {8, 347, 14, 16, 24, 30, 30},
    {9, 306, 15, 17, 24, 30, 30},
    {10, 210, 18, 19, 20, 30, 30},
}};

void PrintTo(const Row& r, std::ostream* os) { *os << "song " << r.song; }

class SongTableTest : public ::testing::TestWithParam<Row> {};

TEST_P(SongTableTest, RowHoldsTheSongsFigures) {
  const Row& want = GetParam();
  const auto info = song_info(want.song);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->number, want.song);
  EXPECT_EQ(info->declared_notes, want.declared_notes);
  EXPECT_EQ(info->backing_sound, want.backing_sound);
  EXPECT_EQ(info->guitar_sound, want.guitar_sound);
  EXPECT_EQ(info->velocidad, want.velocidad);
  EXPECT_EQ(info->desired_fps, want.desired_fps);
  EXPECT_EQ(info->frame_rate, want.frame_rate);
}

// The tile is tapped on the menu that shows it, as a player would.
TEST_P(SongTableTest, SelectingTheTileStartsTheSongWithItsRow) {
  const Row& want = GetParam();
  GameFixture f(0);
  const std::string to_menu = want.song > 5 ? "tap 0 425 485\nframes 2\n" : "";
  ASSERT_EQ(f.run_script("frames 1\n" + to_menu + "select " + std::to_string(want.song) +
                         "\nuntil room3 10\n"),
            RunEnd::kScript);
  EXPECT_EQ(f.g().Cancion, want.song);
  EXPECT_EQ(f.g().Notas, want.declared_notes);
  EXPECT_EQ(f.g().Pista, want.backing_sound);
  EXPECT_EQ(f.g().Guitarras, want.guitar_sound);
  EXPECT_EQ(f.g().velocidad, want.velocidad);
  EXPECT_EQ(f.g().desired_fps, want.desired_fps);

  // What is heard: the backing track, then the guitar track, each started once.
  const auto sounds = f.events("sound");
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["op"].string(), "play") << sounds[0];
  EXPECT_EQ(sounds[0]["sound"].integer(), want.backing_sound) << sounds[0];
  EXPECT_EQ(sounds[1]["op"].string(), "play") << sounds[1];
  EXPECT_EQ(sounds[1]["sound"].integer(), want.guitar_sound) << sounds[1];

  // The game screen's frames come at the song's frame rate, whatever its tick rate.
  EXPECT_EQ(f.game.runtime().frame_rate(), want.frame_rate);
  const std::int64_t before_us = f.h.now_us();
  f.frames(want.frame_rate);
  EXPECT_NEAR(static_cast<double>(f.h.now_us() - before_us), 1e6, want.frame_rate)
      << "one second of frames";
}

INSTANTIATE_TEST_SUITE_P(AllSongs, SongTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) {
                           return "Song" + std::to_string(p.param.song);
                         });

TEST(SongTableTest, NoRowOutsideTheCatalogue) {
  for (const int song : {-1, 0, 11}) EXPECT_FALSE(song_info(song).has_value()) << song;
}

TEST(SongTableTest, EveryTrackHasASoundOfItsOwn) {
  std::array<int, 20> uses{};
  for (const Row& r : kRows) {
    const auto info = song_info(r.song);
    ASSERT_TRUE(info.has_value());
    for (const int sound : {info->backing_sound, info->guitar_sound}) {
      ASSERT_TRUE(sound >= 0 && sound < 20) << "song " << r.song << ": sound " << sound;
      ++uses[static_cast<std::size_t>(sound)];
    }
  }
  for (std::size_t sound = 0; sound < uses.size(); ++sound) {
    EXPECT_EQ(uses[sound], 1) << "sound " << sound;
  }
}

}  // namespace
}  // namespace trastes
