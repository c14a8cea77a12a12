// The frame clock follows the music a device reports, whether the device keeps exact time (as
// the headless mixer does), reports in coarse blocks, or runs fast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/music_clock.h"

namespace trastes {
namespace {

constexpr std::int64_t kStartUs = 5'000'000;  // machine time at which the music starts
constexpr double kSampleRate = 48000;
constexpr std::int64_t kSettleAfterJumpUs = MusicClock::kRateWindowUs + 1'000'000;

// A device: how fast its clock runs against the machine's, the samples it reports its position
// in steps of (none: to the microsecond), and a jump of its position at one moment (a resync).
struct Device {
  const char* name;
  double rate;
  std::int64_t block_samples;
  std::int64_t jump_at_us;  // after the music's start
  std::int64_t jump_us;
  double most_off_us;  // how far the clock may stand from the music heard, once settled
};

// What the music plays `since_us` after its start, and what the device reports of it.
double heard_us(const Device& d, std::int64_t since_us) {
  return static_cast<double>(since_us) * d.rate +
         static_cast<double>(since_us >= d.jump_at_us ? d.jump_us : 0);
}
std::int64_t reported_us(const Device& d, std::int64_t since_us) {
  if (d.block_samples == 0) return std::llround(heard_us(d, since_us));
  const auto samples = static_cast<std::int64_t>(heard_us(d, since_us) * 1e-6 * kSampleRate);
  const auto in_blocks = (samples / d.block_samples) * d.block_samples;
  return static_cast<std::int64_t>(
      std::llround(static_cast<double>(in_blocks) * 1e6 / kSampleRate));
}

class DeviceCases : public ::testing::TestWithParam<Device> {};

TEST_P(DeviceCases, TheClockStaysWithTheMusicHeard) {
  const Device& d = GetParam();
  MusicClock clock;
  clock.frame_time_us(kStartUs, std::nullopt);
  clock.music_started(kStartUs);
  std::int64_t mono = kStartUs;
  double worst_us = 0;
  // Fifty seconds at about 30 frames per second, with the machine's own jitter: the rate's
  // window fills, slides, and lets the jump go.
  for (int frame = 0; frame < 1500; ++frame) {
    mono += 33333 + (frame % 7) * 150 - 450;
    const std::int64_t since = mono - kStartUs;
    const std::int64_t now = clock.frame_time_us(mono, reported_us(d, since));
    // Settling at the start, and after the jump until it leaves the rate's window.
    if (since < 1'000'000 || (since >= d.jump_at_us && since < d.jump_at_us + kSettleAfterJumpUs)) {
      continue;
    }
    worst_us = std::max(worst_us, std::abs(static_cast<double>(now) - heard_us(d, since)));
  }
  EXPECT_LE(worst_us, d.most_off_us);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceCases,
    ::testing::Values(
        // Exact time: the clock is the music's own, to the microsecond.
        Device{"KeepsExactTime", 1, 0, 1'000'000'000, 0, 0},
        // Once the jump has left the window, within the microsecond that rounding leaves.
        Device{"KeepsExactTimeAfterAJump", 1, 0, 12'000'000, 4'000, 1},
        // Blocks of 1024 samples are over 21 ms long: the reports are carried forward.
        Device{"ReportsInBlocks", 1, 1024, 1'000'000'000, 0, 2'000},
        Device{"RunsFastInBlocks", 1.005, 1024, 1'000'000'000, 0, 3'000}),
    [](const ::testing::TestParamInfo<Device>& param) { return param.param.name; });

}  // namespace
}  // namespace trastes
