#include "app/resolution_governor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace trastes {
namespace {

// The song's frame period at 30 frames a second.
constexpr std::int64_t kPeriod = 33'333;
// The least share on a 1080 × 1920 display: the plane's 1066.7 pixels of width down to 480.
constexpr double kLowest = 0.45;

// `count` frames in a row that each took `frame_us` until shown.
struct Frames {
  std::int64_t frame_us;
  int count;
  std::int64_t period_us = kPeriod;
  double lowest = kLowest;
};

using Quality = ResolutionGovernor::Quality;

struct GovernorCase {
  const char* what;
  std::vector<Frames> frames;
  Quality quality;  // after the frames
};

void PrintTo(const GovernorCase& c, std::ostream* out) { *out << c.what; }

// The whole display, multisampled: where every run starts.
constexpr Quality kWhole{1, true};
// One sample a pixel, `steps` steps of resolution down from the whole display.
Quality single(int steps) { return {std::pow(ResolutionGovernor::kStep, steps), false}; }
Quality single_at(double share) { return {share, false}; }

class ResolutionGovernorTest : public ::testing::TestWithParam<GovernorCase> {};

TEST_P(ResolutionGovernorTest, FrameTimesSetHowTheFramesAreDrawn) {
  ResolutionGovernor governor;
  Quality last;
  for (const Frames& run : GetParam().frames) {
    for (int i = 0; i < run.count; ++i) {
      last = governor.frame_shown(run.frame_us, run.period_us, run.lowest);
    }
  }
  EXPECT_NEAR(last.share, GetParam().quality.share, 1e-9);
  EXPECT_EQ(last.multisampled, GetParam().quality.multisampled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolutionGovernorTest,
    ::testing::Values(
        GovernorCase{"frames within their period keep the whole display", {{30'000, 300}}, kWhole},
        GovernorCase{"a frame of exactly the period is not slow", {{kPeriod, 300}}, kWhole},
        GovernorCase{"two slow frames at a time are caught up",
                     {{41'000, 2}, {30'000, 1}, {41'000, 2}, {30'000, 1}, {41'000, 2}},
                     kWhole},
        GovernorCase{"frames alternating about the period keep the rate on average",
                     {{36'000, 1}, {30'000, 1}, {36'000, 1}, {30'000, 1}, {36'000, 1}},
                     kWhole},
        GovernorCase{"three slow frames in a row first leave out the multisampling",
                     {{41'000, 3}},
                     single(0)},
        GovernorCase{
            "each further three slow frames lower the resolution", {{41'000, 9}}, single(2)},
        GovernorCase{"frames that stay slow go no lower than the least share",
                     {{90'000, 100}},
                     single_at(kLowest)},
        GovernorCase{"a display no larger than the plane only leaves out the multisampling",
                     {{90'000, 100, kPeriod, 1.0}},
                     single(0)},
        GovernorCase{"a slow frame is slow against its own screen's period",
                     {{41'000, 100, 50'000}},
                     kWhole},
        GovernorCase{"fast frames step up only after a long run of them",
                     {{41'000, 3}, {10'000, ResolutionGovernor::kFastFramesToStepUp - 1}},
                     single(0)},
        GovernorCase{"a long run of fast frames brings the multisampling back",
                     {{41'000, 3}, {10'000, ResolutionGovernor::kFastFramesToStepUp}},
                     kWhole},
        GovernorCase{"a slow frame starts the run of fast frames again",
                     {{41'000, 3}, {10'000, 60}, {41'000, 1}, {10'000, 60}},
                     single(0)},
        // 15 ms with one sample a pixel could take 30 ms multisampled: within the period, but
        // too close.
        GovernorCase{"frames without room for the multisampling go on without it",
                     {{41'000, 3}, {15'000, 1000}},
                     single(0)},
        // 25 ms at 0.9 would be 30.9 ms at the whole display: within the period, but too close.
        GovernorCase{"frames without room for a higher resolution stay where they are",
                     {{41'000, 6}, {25'000, 1000}},
                     single(1)},
        GovernorCase{"a long run of fast frames climbs one step at a time",
                     {{41'000, 9}, {20'000, ResolutionGovernor::kFastFramesToStepUp}},
                     single(1)},
        GovernorCase{"from the least share the first step up leaves it",
                     {{90'000, 100}, {10'000, ResolutionGovernor::kFastFramesToStepUp}},
                     single(7)},
        // Lowered to 0.45 on 1080 × 1920, then the display becomes 540 × 972 (least 0.889).
        GovernorCase{"a display that allows less lowering holds the share at its least",
                     {{90'000, 100}, {10'000, 1, kPeriod, 480.0 / 540}},
                     single_at(480.0 / 540)},
        GovernorCase{"and its first step up raises the share at once",
                     {{90'000, 100},
                      {10'000, ResolutionGovernor::kFastFramesToStepUp, kPeriod, 480.0 / 540}},
                     single(1)}),
    [](const auto& governor_case) {
      std::string name;
      for (const char* c = governor_case.param.what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace trastes
