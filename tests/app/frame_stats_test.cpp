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
}

}  // namespace
}  // namespace trastes
