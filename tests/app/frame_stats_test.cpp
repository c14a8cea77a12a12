#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace trastes {
namespace {

// The host's own figures close the summary where the host reports them, and only there: the
// summary keeps its old form before them.
TEST(FrameStatsSummary, TellsTheHostsFiguresOnlyWhereTheHostReportsThem) {
  FrameStats stats;
  stats.game_us = {10'000, 20'000, 30'000};
  stats.shown_us = {12'000, 22'000, 32'000};
  const std::string without = stats.summary();
  EXPECT_EQ(without.find("internal resolution"), std::string::npos) << without;

  stats.resolution = InternalResolution{{720, 1280}, {600, 1080}, 4};
  const std::string with = stats.summary();
  EXPECT_EQ(with.substr(0, without.size()), without);
  EXPECT_EQ(with.substr(without.size()),
            ", internal resolution 720 x 1280 at the end (4 samples a pixel), lowest 600 x 1080");

  stats.last_frame_draw_calls = 17;
  stats.starved_voices = 0;
  const std::string all = stats.summary();
  EXPECT_EQ(all.substr(with.size()), ", draw calls of the last frame 17, voices starved 0");

  // The pictures between frames follow the frames' own, where there were any.
  stats.between_shown_us = {6'000, 5'000, 7'000};
  const std::string smooth = stats.summary();
  EXPECT_NE(smooth.find("frame shown median 22.00 ms (90% 22.00), 3 pictures between frames "
                        "shown median 6.00 ms (90% 6.00), interval"),
            std::string::npos)
      << smooth;
}

// The rates count each picture for the time since the one before, leaving out a stall and the
// time the run stood still; those of the songs are told where a song played.
TEST(FrameStatsRates, CountThePicturesOverTheTimeTheyCameIn) {
  FrameStats stats;
  EXPECT_EQ(stats.rate_line(), "game 0.0 fps, presented 0.0 fps");
  // A second of the first menu at 30 frames a second.
  for (int i = 0; i <= 30; ++i) stats.whole_run.count(i * 1'000'000 / 30, true);
  EXPECT_EQ(stats.rate_line(), "game 30.0 fps, presented 30.0 fps");

  // Fifteen seconds of a song at 30 frames and 60 pictures a second, with a stall of half a
  // second and a pause of a minute in them.
  std::int64_t now = 10'000'000;
  const auto five_seconds_of_song = [&] {
    for (int i = 0; i < 300; ++i, now += 1'000'000 / 60) stats.in_songs.count(now, i % 2 == 0);
  };
  five_seconds_of_song();
  now += 500'000;
  five_seconds_of_song();
  stats.in_songs.pause();
  now += 60'000'000;
  five_seconds_of_song();
  EXPECT_NEAR(stats.rates().frames_per_second(), 30, 0.15);
  EXPECT_NEAR(stats.rates().pictures_per_second(), 60, 0.15);
}

}  // namespace
}  // namespace trastes
