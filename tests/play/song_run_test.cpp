/*
 * Plays whole songs and checks the totals and the way out: perfect play, play with a pause, no
 * play at all, the track's end and the back key. Scripts drive the runs that need autoplay, while
 * the others step frames until the screen changes. Results are read from the logged events and
 * from the globals, which still hold the counts on the results screen. Leaving by the back key is
 * different: it clears the counts and goes to the menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/headless_game.h"
#include "songs/chart.h"
#include "songs/song_table.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;
using testing::JsonValue;

TEST(SongRun, AutoplayHitsEveryNoteOfEachChart) {
  for (int song = 1; song <= kSongCount; ++song) {
    SCOPED_TRACE("song " + std::to_string(song));
    const auto chart = chart_of(song);
    ASSERT_FALSE(chart.empty());
    std::array<int, 3> chart_per_lane{};
    // Lanes run from 1 to 3 and the array from 0 to 2. A lane outside that range makes at() throw
    // instead of writing past the array.
    for (const ChartEntry& e : chart) ++chart_per_lane.at(static_cast<std::size_t>(e.lane - 1));

    GameFixture f(song);
    EXPECT_EQ(f.run_script("autoplay on\nuntil RoomResumen 20000\n"), RunEnd::kScript);
    const auto hits = f.events("hit");
    ASSERT_EQ(hits.size(), chart.size());
    std::array<int, 3> hit_per_lane{};
    for (std::size_t i = 0; i < hits.size(); ++i) {
      // Each hit event carries the running count, so the first says 1 and the last says the
      // chart's size.
      EXPECT_EQ(hits[i]["hits"].integer(), static_cast<std::int64_t>(i + 1)) << hits[i];
      const std::int64_t lane = hits[i]["lane"].integer();
      // Must stop the test on a bad lane, because the index below is not checked.
      ASSERT_TRUE(lane >= 1 && lane <= 3) << hits[i];
      ++hit_per_lane[static_cast<std::size_t>(lane - 1)];
    }
    EXPECT_EQ(hit_per_lane, chart_per_lane) << "every lane's notes, each once";
    EXPECT_TRUE(f.events("miss").empty());
    EXPECT_EQ(f.game.runtime().screen(), "RoomResumen");
    const int chart_size = static_cast<int>(chart.size());
    EXPECT_EQ(f.g().ContadorAciertos, chart_size) << "the results see the count";
    // Held as a double so the division below keeps its fraction. Where a song declares more notes
    // than its chart has, the bar ends short of the full 870 even with every note hit.
    const double declared = song_info(song)->declared_notes;
    EXPECT_NEAR(f.g().AvanceAcierto, kBarStart + 870 * chart_size / declared, 1e-6);
  }
}

TEST(SongRun, APauseInTheMiddleChangesNothingOfTheRun) {
  const auto run = [](const std::string& pause) {
    GameFixture f(5);
    // The pause sits right before the 15 seconds without autoplay. If paused time counted as play,
    // that stretch would fall on other notes and the totals could change.
    EXPECT_EQ(f.run_script("autoplay on\nseconds 40\n" + pause +
                           "autoplay off\nseconds 15\n"
                           "autoplay on\nuntil RoomResumen 20000\n"),
              RunEnd::kScript);
    return std::pair{f.events("hit").size(), f.events("miss").size()};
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
  EXPECT_EQ(f.events("passed").size(), chart_of(6).size());
  // An untouched note is logged twice: as a miss when it leaves the target, and as passed when the
  // remover takes it.
  EXPECT_EQ(f.events("miss").size(), chart_of(6).size());
  EXPECT_NEAR(f.g().Avance, kBarStart + 870, 1e-6) << "song 6 declares as many notes as it has";
  EXPECT_EQ(f.g().AvanceAcierto, kBarStart);

  // The first change of the guitar's gain is to 0, in the frame of the first miss.
  const auto sounds = f.events("sound");
  // Skips the play events that start the tracks, to reach the first change of gain.
  const auto first_gain = std::find_if(
      sounds.begin(), sounds.end(), [](const JsonValue& e) { return e["op"].string() == "gain"; });
  ASSERT_NE(first_gain, sounds.end());
  EXPECT_EQ((*first_gain)["sound"].integer(), 11) << *first_gain;
  EXPECT_EQ((*first_gain)["gain"].number(), 0) << *first_gain;
  EXPECT_EQ((*first_gain)["frame"].integer(), f.events("miss").front()["frame"].integer());
}

TEST(SongRun, RunEndsWhenTheBackingTrackEndsAndCleansUp) {
  GameFixture f(1);
  const std::int64_t length_us = arrangement_of(1).track_length_us;
  ASSERT_TRUE(f.run_until([&] { return f.game.runtime().screen() == "RoomResumen"; }));
  // The first frame that starts at or after the track's end finds it over.
  EXPECT_GE(f.h.now_us(), length_us);
  // 37038 us is one frame at 27 per second, rounded up. With the check above, this places the end
  // within one frame after the track's length.
  EXPECT_LT(f.h.now_us() - 37038, length_us);
  EXPECT_EQ(f.game.note_count(), 0u);
  EXPECT_FALSE(f.renderer.in_3d());
  const auto sounds = f.events("sound");
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]["op"].string(), "play") << sounds[0];
  EXPECT_EQ(sounds[0]["sound"].integer(), 1) << "backing first";
  EXPECT_EQ(sounds[1]["op"].string(), "play") << sounds[1];
  EXPECT_EQ(sounds[1]["sound"].integer(), 0) << "then guitar";
  // Nothing may sound after the run is cleaned up, so stop_all has to be the last sound event.
  EXPECT_EQ(sounds.back()["op"].string(), "stop_all") << sounds.back();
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
  // Stopping the track could pass for its natural end, so the log is searched for any visit to the
  // results screen.
  for (const auto& s : f.events("screen")) {
    EXPECT_NE(s["screen"].string(), "RoomResumen") << "the song-end test never ran";
  }
  // A few more frames, in case something left over from the song changes the screen late.
  f.frames(5);
  EXPECT_EQ(f.game.runtime().screen(), "room1");
  // On a menu, the back key ends the game.
  EXPECT_EQ(f.frame(back), FrameOutcome::kGameEnded);
}

}  // namespace
}  // namespace trastes
