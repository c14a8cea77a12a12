#include <gtest/gtest.h>

#include "app/script_runner.h"
#include "songs/chart.h"
#include "songs/song_table.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

TEST(SongRun, AutoplayHitsEveryNoteOfEachChart) {
  const int expected_hits[] = {122, 185, 174, 276, 289, 566, 384, 347, 306, 208};
  for (int song = 1; song <= kSongCount; ++song) {
    GameFixture f(song);
    EXPECT_EQ(f.run_script("autoplay on\nuntil RoomResumen 20000\n"), RunEnd::kScript);
    EXPECT_EQ(f.events_of("hit").size(), static_cast<std::size_t>(expected_hits[song - 1]))
        << "song " << song;
    EXPECT_EQ(f.events_of("miss").size(), 0u) << "song " << song;
    EXPECT_EQ(f.game.runtime().screen(), "RoomResumen");
    EXPECT_EQ(f.g().ContadorAciertos, expected_hits[song - 1]) << "the results see the count";
    const double declared = song_info(song)->declared_notes;
    EXPECT_NEAR(f.g().AvanceAcierto, kBarStart + 870 * expected_hits[song - 1] / declared, 1e-6);
  }
}

TEST(SongRun, APauseInTheMiddleChangesNothingOfTheRun) {
  const auto run = [](const std::string& pause) {
    GameFixture f(5);
    EXPECT_EQ(f.run_script("autoplay on\nseconds 40\n" + pause +
                           "autoplay off\nseconds 15\n"
                           "autoplay on\nuntil RoomResumen 20000\n"),
              RunEnd::kScript);
    return std::pair{f.events_of("hit").size(), f.events_of("miss").size()};
  };
  const auto plain = run("");
  const auto paused = run("pause 10\n");
  EXPECT_EQ(paused, plain);
  EXPECT_GT(plain.second, 0u) << "the run has misses to compare";
  EXPECT_GT(plain.first, 200u);
}

TEST(SongRun, UntouchedRunHitsNothingAndEveryNotePassesTheRemover) {
  GameFixture f(6);
  ASSERT_TRUE(f.run_until([&] { return f.game.runtime().screen() == "RoomResumen"; }));
  EXPECT_EQ(f.g().ContadorAciertos, 0);
  EXPECT_EQ(f.events_of("passed").size(), chart_of(6).size());
  EXPECT_EQ(f.events_of("miss").size(), chart_of(6).size());
  EXPECT_NEAR(f.g().Avance, kBarStart + 870, 1e-6) << "song 6 declares as many notes as it has";
  EXPECT_EQ(f.g().AvanceAcierto, kBarStart);

  // The first change of the guitar's gain is to 0, in the frame of the first miss.
  const auto frame_of = [](const std::string& line) {
    return std::stoll(line.substr(line.find("\"frame\":") + 8));
  };
  std::string first_gain;
  for (const auto& l : f.events_of("sound")) {
    if (l.find("\"op\":\"gain\"") != std::string::npos) {
      first_gain = l;
      break;
    }
  }
  ASSERT_FALSE(first_gain.empty());
  EXPECT_NE(first_gain.find("\"sound\":11,\"gain\":0"), std::string::npos) << first_gain;
  EXPECT_EQ(frame_of(first_gain), frame_of(f.events_of("miss").front()));
}

TEST(SongRun, RunEndsWhenTheBackingTrackEndsAndCleansUp) {
  GameFixture f(1);
  const std::int64_t length_us = arrangement_of(1).track_length_us;
  ASSERT_TRUE(f.run_until([&] { return f.game.runtime().screen() == "RoomResumen"; }));
  // The first frame that starts at or after the track's end finds it over.
  EXPECT_GE(f.driver.now_us(), length_us);
  EXPECT_LT(f.driver.now_us() - 37038, length_us);
  EXPECT_EQ(f.game.note_count(), 0u);
  EXPECT_FALSE(f.renderer.in_3d());
  const auto sounds = f.events_of("sound");
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_NE(sounds[0].find("\"op\":\"play\",\"sound\":1"), std::string::npos) << "backing first";
  EXPECT_NE(sounds[1].find("\"op\":\"play\",\"sound\":0"), std::string::npos) << "then guitar";
  EXPECT_NE(sounds.back().find("stop_all"), std::string::npos);
}

TEST(SongRun, BackKeyLeavesForTheFirstMenuEvenThoughItStopsTheTrack) {
  GameFixture f(2);
  f.frames(200);
  InputFrame back;
  back.back_key = true;
  f.frame(back);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
  EXPECT_EQ(f.g().Room, "Menu1");
  EXPECT_EQ(f.g().Cancion, 0);
  EXPECT_EQ(f.g().ContadorAciertos, 0);
  EXPECT_FALSE(f.g().Pista.has_value());
  EXPECT_EQ(f.game.note_count(), 0u);
  EXPECT_FALSE(f.renderer.in_3d());
  for (const auto& s : f.events_of("screen")) {
    EXPECT_EQ(s.find("RoomResumen"), std::string::npos) << "the song-end test never ran";
  }
  f.frames(5);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
  // On a menu, the back key ends the game.
  EXPECT_EQ(f.frame(back), FrameOutcome::kGameEnded);
}

}  // namespace
}  // namespace trastes
