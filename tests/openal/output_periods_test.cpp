// How many periods the sound card's device is asked for: two where it keeps up with them, three
// where it runs dry. OpenAL Soft's null output (null_driver.cpp) stands for the card, and a
// device that keeps up or one paused stands for each answer, so that nothing hangs on the
// machine's timing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/openal/al_device.h"
#include "platform/openal/output_probe.h"

namespace trastes {
namespace {

// 280 frames at 48 kHz: the game's period as OpenAL Soft mixes it.
constexpr std::int64_t kPeriodNs = 5'833'333;
constexpr std::int64_t kSpellNs = 8 * kPeriodNs;

struct SpellCase {
  const char* name;
  std::int64_t output_behind_ns;  // how far the output's clock fell behind the wall clock
  bool dry;
};

class RanDry : public ::testing::TestWithParam<SpellCase> {};

TEST_P(RanDry, OnlyWhenTheOutputFellBehindByMoreThanAPeriod) {
  const SpellCase& c = GetParam();
  EXPECT_EQ(ran_dry({kSpellNs, kSpellNs - c.output_behind_ns}, kPeriodNs), c.dry);
}

INSTANTIATE_TEST_SUITE_P(
    Spells, RanDry,
    ::testing::Values(SpellCase{"KeptUp", 0, false},
                      // Read just after one step and just before another.
                      SpellCase{"APeriodShortBetweenItsSteps", kPeriodNs, false},
                      SpellCase{"APeriodAheadBetweenItsSteps", -kPeriodNs, false},
                      SpellCase{"WithinTheReadingsSlack", kPeriodNs + 1'000'000, false},
                      SpellCase{"PastTheReadingsSlack", kPeriodNs + 1'000'001, true},
                      SpellCase{"StoodTwoPeriods", 2 * kPeriodNs, true},
                      SpellCase{"StoodTheWholeSpell", kSpellNs, true}),
    [](const auto& param) { return std::string(param.param.name); });

// The latency OpenAL reports for `device`, measured on a source of its own.
double latency_s(const AlDevice& device) {
  ALuint source = 0;
  alGenSources(1, &source);
  const std::optional<double> latency = device.latency_s(source);
  alDeleteSources(1, &source);
  return latency.value_or(-1.0);
}

TEST(OutputPeriods, TwoWhereTheDeviceHoldsThemThreeWhereItRunsDry) {
  int tests = 0;
  double held_latency_s = 0.0;
  {
    const AlDevice device(AudioOutput::kDevice, 2, [&](ALCdevice* opened) {
      ++tests;
      return opened == nullptr;
    });
    ASSERT_FALSE(device.is_silent()) << "OpenAL Soft's null output did not open";
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(device.periods(), 2);
    held_latency_s = latency_s(device);
    // One period of 280 frames and OpenAL Soft's own millisecond: under 7 ms.
    EXPECT_GT(held_latency_s, 0.005);
    EXPECT_LT(held_latency_s, 0.007);
  }
  // The game's own dry test, on a device that stands still while it watches.
  tests = 0;
  const AlDevice device(AudioOutput::kDevice, 2, [&](ALCdevice* opened) {
    ++tests;
    using Switch = void(ALC_APIENTRY*)(ALCdevice*);
    const auto pause = reinterpret_cast<Switch>(alcGetProcAddress(opened, "alcDevicePauseSOFT"));
    const auto resume = reinterpret_cast<Switch>(alcGetProcAddress(opened, "alcDeviceResumeSOFT"));
    if (pause == nullptr || resume == nullptr) {
      ADD_FAILURE() << "OpenAL Soft cannot pause its null output";
      return false;
    }
    pause(opened);
    const bool dry = AlDevice::runs_dry(opened);
    resume(opened);
    return dry;
  });
  ASSERT_FALSE(device.is_silent());
  // Tested once: the device reopened at three periods is kept as it is.
  EXPECT_EQ(tests, 1);
  EXPECT_EQ(device.periods(), 3);
  EXPECT_NEAR(latency_s(device) - held_latency_s, 280.0 / AlDevice::kRateHz, 0.0002);
}

TEST(OutputPeriods, TheGamesOwnMixingHasNoDeviceToTest) {
  for (const AudioOutput output : {AudioOutput::kNull, AudioOutput::kLoopback}) {
    const AlDevice device(output, 1, [](ALCdevice*) -> bool {
      ADD_FAILURE() << "a device was tested";
      return false;
    });
    EXPECT_EQ(device.periods(), 0);
  }
}

}  // namespace
}  // namespace trastes
