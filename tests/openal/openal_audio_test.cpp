#include "platform/openal/openal_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/openal/voice.h"
#include "tests/openal/ogg_writer.h"

namespace trastes {
namespace {

constexpr int kRate = 48000;
constexpr int kClickFrames = 48;
constexpr float kClickLevel = 0.8f;
// One millisecond of samples: how far a click may land from its place.
constexpr int kOneMsFrames = kRate / 1000;
// OpenAL ramps a changed gain over one mix: the loopback output mixes at most this many frames.
constexpr int kGainRampFrames = 256;

using Output = OpenAlAudio::Output;

// Silence with a short click starting at each of `at`, on `channel` of `channels`.
std::vector<float> clicks(int frames, const std::vector<int>& at, int channels = 1,
                          int channel = 0) {
  std::vector<float> samples(static_cast<std::size_t>(frames * channels), 0.0f);
  for (const int start : at) {
    for (int i = start; i < std::min(frames, start + kClickFrames); ++i) {
      samples[static_cast<std::size_t>(i * channels + channel)] = kClickLevel;
    }
  }
  return samples;
}

// A mono sine of `hz` at `level`.
std::vector<float> tone(int frames, double hz, double level) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    samples[static_cast<std::size_t>(i)] =
        static_cast<float>(level * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
  }
  return samples;
}

// Frames of `channel` where a click begins: the level rises past half a click after a quiet spell.
std::vector<int> onsets(const std::vector<float>& out, int channels, int channel = 0) {
  std::vector<int> found;
  int quiet = 1 << 30;
  for (std::size_t f = 0; f * static_cast<std::size_t>(channels) < out.size(); ++f) {
    const float level =
        std::fabs(out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)]);
    if (level > 0.25f) {
      if (quiet > 4 * kClickFrames) found.push_back(static_cast<int>(f));
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return found;
}

float peak(const std::vector<float>& out) {
  float p = 0.0f;
  for (const float s : out) p = std::max(p, std::fabs(s));
  return p;
}

float rms(const std::vector<float>& out) {
  double sum = 0.0;
  for (const float s : out) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
}

// The samples of `block` after a gain ramp.
std::vector<float> after_ramp(const std::vector<float>& block) {
  return {block.begin() + kGainRampFrames, block.end()};
}

class OpenAlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("trastes_openal_" + std::to_string(seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(int sound, const std::vector<float>& samples, int channels = 1) {
    test::write_ogg(dir_ / (std::to_string(sound) + ".ogg"), samples, channels);
  }

  // The mix of the next `frames` frames.
  static std::vector<float> render(OpenAlAudio& audio, int frames, int channels = 1) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels));
    audio.render(out);
    return out;
  }

  std::filesystem::path dir_;
};

TEST_F(OpenAlAudioTest, ClicksAreHeardOnTheirSampleAfterMoreThanAMinute) {
  constexpr int kSeconds = 65;
  std::vector<int> at;
  for (int k = 0; k < kSeconds; ++k) at.push_back(k * kRate + 100 + (k * 7919) % 30000);
  write(0, clicks(kSeconds * kRate, at));
  const std::vector<int> sounds = {0};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);

  audio.play(0, 1);
  // Rendered a game frame at a time; the position follows what has been rendered.
  constexpr int kFrameFrames = 800;
  std::vector<float> heard;
  for (int rendered = 0; rendered < kSeconds * kRate; rendered += kFrameFrames) {
    const std::vector<float> block = render(audio, kFrameFrames);
    heard.insert(heard.end(), block.begin(), block.end());
    const std::optional<std::int64_t> position_us = audio.playback_position_us(0);
    if (rendered + kFrameFrames < kSeconds * kRate) {
      ASSERT_TRUE(position_us.has_value()) << "after " << rendered << " frames";
      ASSERT_NEAR(static_cast<double>(*position_us), (rendered + kFrameFrames) * 1e6 / kRate,
                  1000.0);
    }
  }

  const std::vector<int> found = onsets(heard, 1);
  ASSERT_EQ(found.size(), at.size());
  for (std::size_t k = 0; k < at.size(); ++k) {
    EXPECT_NEAR(found[k], at[k], kOneMsFrames) << "click " << k;
  }
  EXPECT_FALSE(audio.is_playing(0));
}

TEST_F(OpenAlAudioTest, StereoTracksKeepTheirChannels) {
  std::vector<float> samples = clicks(9600, {1000}, 2, 0);
  const std::vector<float> right = clicks(9600, {7000}, 2, 1);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += right[i];
  write(0, samples, 2);
  const std::vector<int> sounds = {0};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 2);

  audio.play(0, 1);
  const std::vector<float> out = render(audio, 12000, 2);

  const std::vector<int> left_found = onsets(out, 2, 0);
  const std::vector<int> right_found = onsets(out, 2, 1);
  ASSERT_EQ(left_found.size(), 1u);
  ASSERT_EQ(right_found.size(), 1u);
  EXPECT_NEAR(left_found[0], 1000, kOneMsFrames);
  EXPECT_NEAR(right_found[0], 7000, kOneMsFrames);
}

// Lengths below one buffer, of whole buffers, and longer than the queue a voice keeps.
class IsPlayingLength : public OpenAlAudioTest, public ::testing::WithParamInterface<int> {};

TEST_P(IsPlayingLength, UntilTheRenderedOutputPassesTheLastSample) {
  const int length = GetParam();
  write(0, tone(length, 440.0, 0.3));
  const std::vector<int> sounds = {0};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);
  EXPECT_FALSE(audio.is_playing(0));

  audio.play(0, 1);
  int rendered = 0;
  while (rendered + 1000 < length - kOneMsFrames) {
    render(audio, 1000);
    rendered += 1000;
    ASSERT_TRUE(audio.is_playing(0)) << "after " << rendered << " of " << length;
  }
  render(audio, length - kOneMsFrames - rendered);
  EXPECT_TRUE(audio.is_playing(0));
  EXPECT_TRUE(audio.playback_position_us(0).has_value());

  render(audio, 2 * kOneMsFrames);
  EXPECT_FALSE(audio.is_playing(0));
  EXPECT_FALSE(audio.playback_position_us(0).has_value());
}

INSTANTIATE_TEST_SUITE_P(Lengths, IsPlayingLength, ::testing::Values(300, 4096, 4800, 30000));

TEST_F(OpenAlAudioTest, GainActsOnEveryInstanceFromTheNextBlockAndEachPlayStartsHeard) {
  // Two instances of sound 0 start together, in phase; sound 1 has another pitch.
  write(0, tone(2 * kRate, 1000.0, 0.3));
  write(1, tone(2 * kRate, 1500.0, 0.2));
  const std::vector<int> sounds = {0, 1};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);
  audio.play(0, 1);
  audio.play(0, 1);
  audio.play(1, 1);
  const float both = std::sqrt(0.6f * 0.6f / 2 + 0.2f * 0.2f / 2);
  EXPECT_NEAR(rms(render(audio, 4800)), both, 0.05f * both);

  audio.set_gain(0, 0.0);
  const float only_sound_1 = 0.2f / std::sqrt(2.0f);
  EXPECT_NEAR(rms(after_ramp(render(audio, 4800))), only_sound_1, 0.05f * only_sound_1);

  audio.play(0, 1);
  const float one_instance = std::sqrt(0.3f * 0.3f / 2 + 0.2f * 0.2f / 2);
  EXPECT_NEAR(rms(render(audio, 4800)), one_instance, 0.05f * one_instance);

  audio.set_gain(0, 1.0);
  EXPECT_GT(rms(after_ramp(render(audio, 4800))), 1.2f * one_instance);

  // A new run after a miss: its guitar is heard, on voices that were silenced.
  audio.set_gain(0, 0.0);
  audio.stop_all();
  audio.play(0, 1);
  EXPECT_NEAR(rms(render(audio, 4800)), 0.3f / std::sqrt(2.0f), 0.05f * 0.3f / std::sqrt(2.0f));
}

TEST_F(OpenAlAudioTest, GainZeroSilencesWithinTheRampOfTheNextBlock) {
  write(0, tone(kRate, 1000.0, 0.5));
  const std::vector<int> sounds = {0};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);
  audio.play(0, 1);
  EXPECT_GT(peak(render(audio, 480)), 0.45f);

  audio.set_gain(0, 0.0);
  EXPECT_LT(peak(after_ramp(render(audio, 480))), 1e-4f);
  EXPECT_LT(peak(render(audio, 480)), 1e-4f);
  EXPECT_TRUE(audio.is_playing(0)) << "a silenced sound still plays on";

  audio.set_gain(0, 1.0);
  EXPECT_GT(peak(after_ramp(render(audio, 480))), 0.45f);
}

TEST_F(OpenAlAudioTest, SoundsMixAndEachPlayIsItsOwnInstance) {
  write(0, clicks(9600, {1000}));
  write(1, clicks(9600, {3000}));
  const std::vector<int> sounds = {0, 1};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);

  audio.play(0, 1);
  audio.play(1, 1);
  std::vector<float> out = render(audio, 1500);
  audio.play(0, 1);
  const std::vector<float> rest = render(audio, 10000);
  out.insert(out.end(), rest.begin(), rest.end());

  const std::vector<int> found = onsets(out, 1);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_NEAR(found[0], 1000, kOneMsFrames);
  EXPECT_NEAR(found[1], 1500 + 1000, kOneMsFrames);
  EXPECT_NEAR(found[2], 3000, kOneMsFrames);
  // The latest instance of sound 0 started 1500 frames after the first.
  audio.stop_all();
  audio.play(0, 1);
  render(audio, 1200);
  audio.play(0, 1);
  render(audio, 480);
  EXPECT_NEAR(static_cast<double>(audio.playback_position_us(0).value_or(-1)), 10'000.0, 1000.0);
}

TEST_F(OpenAlAudioTest, StopAllSilencesEverySound) {
  write(0, tone(kRate, 1000.0, 0.4));
  write(1, tone(kRate, 700.0, 0.4));
  const std::vector<int> sounds = {0, 1};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);
  audio.play(0, 1);
  audio.play(1, 1);
  EXPECT_GT(peak(render(audio, 2400)), 0.3f);

  audio.stop_all();
  EXPECT_FALSE(audio.is_playing(0));
  EXPECT_FALSE(audio.is_playing(1));
  EXPECT_FALSE(audio.playback_position_us(0).has_value());
  EXPECT_LT(peak(render(audio, 2400)), 1e-4f);
}

TEST_F(OpenAlAudioTest, TheLowestPriorityYieldsWhenEveryVoicePlays) {
  write(0, tone(kRate, 500.0, 0.01));
  write(1, clicks(4800, {1000}));
  write(2, tone(kRate, 500.0, 0.01));
  const std::vector<int> sounds = {0, 1, 2};
  OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);
  audio.play(2, 9);
  for (int i = 1; i < OpenAlAudio::kVoices; ++i) audio.play(0, 5);

  audio.play(1, 4);
  EXPECT_FALSE(audio.is_playing(1)) << "a lower priority took a voice";

  audio.play(1, 6);
  EXPECT_TRUE(audio.is_playing(1));
  EXPECT_TRUE(audio.is_playing(2)) << "the highest priority yielded";
  EXPECT_TRUE(audio.is_playing(0));
  const std::vector<int> found = onsets(render(audio, 4800), 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0], 1000, kOneMsFrames);
}

TEST_F(OpenAlAudioTest, ABadFileIsNamedAtConstruction) {
  write(0, clicks(4800, {100}));
  std::ofstream(dir_ / "1.ogg") << "not a sound";
  test::write_ogg(dir_ / "2.ogg", clicks(4410, {100}), 1, 44100);
  struct Case {
    int sound;
    std::string what;
  };
  for (const Case& c : {Case{1, "1.ogg"}, Case{2, "2.ogg"}, Case{3, "3.ogg"}}) {
    const std::vector<int> sounds = {0, c.sound};
    try {
      OpenAlAudio audio(dir_, Output::kLoopback, sounds, 1);
      ADD_FAILURE() << "no error for sound " << c.sound;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    }
  }
}

// The null output, asked for or fallen back to where no sound card opens, keeps real time.
class RealTimeOutput : public OpenAlAudioTest, public ::testing::WithParamInterface<Output> {};

TEST_P(RealTimeOutput, ASoundEndsAfterItsLength) {
  using Clock = std::chrono::steady_clock;
  write(0, tone(kRate * 3 / 10, 440.0, 0.05));
  const std::vector<int> sounds = {0};
  OpenAlAudio audio(dir_, GetParam(), sounds);
  if (GetParam() == Output::kNull) {
    EXPECT_TRUE(audio.is_silent());
  }

  const Clock::time_point start = Clock::now();
  audio.play(0, 1);
  EXPECT_TRUE(audio.is_playing(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const std::optional<std::int64_t> position_us = audio.playback_position_us(0);
  const double elapsed_us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  ASSERT_TRUE(position_us.has_value());
  // Never ahead of the wall clock by more than one mix, and behind it by no more than a late
  // thread and the sound card's latency.
  const double latency_us = audio.output_latency_s().value_or(0.0) * 1e6;
  EXPECT_LE(static_cast<double>(*position_us), elapsed_us + 15'000.0);
  EXPECT_GE(static_cast<double>(*position_us), elapsed_us - latency_us - 100'000.0);

  while (audio.is_playing(0) && Clock::now() - start < std::chrono::seconds(2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double length_s = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(length_s, 0.29);
  EXPECT_LE(length_s, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, RealTimeOutput, ::testing::Values(Output::kNull, Output::kDevice),
                         [](const auto& param) {
                           return param.param == Output::kNull ? std::string("Null")
                                                               : std::string("Device");
                         });

// The real output (OpenAL Soft's null one here, mixing at the game's period) hears a mix within
// 15 ms, and the game's period setting does not outlive the opening.
TEST_F(OpenAlAudioTest, TheRealOutputReportsALatencyUnderFifteenMilliseconds) {
  const std::vector<int> no_sounds;
  OpenAlAudio audio(dir_, Output::kDevice, no_sounds);
  ASSERT_FALSE(audio.is_silent()) << "OpenAL Soft's null output did not open";

  const std::optional<double> latency_s = audio.output_latency_s();
  ASSERT_TRUE(latency_s.has_value());
  EXPECT_GT(*latency_s, 0.0);
  EXPECT_LE(*latency_s, 0.015);
  EXPECT_EQ(audio.output_latency_us(), std::llround(*latency_s * 1e6));
  EXPECT_EQ(std::getenv("ALSOFT_CONF"), nullptr);
}

// Frames a voice keeps queued: a source left without refills for longer runs dry.
constexpr int kQueueFrames = Voice::kBuffers * Voice::kBufferFrames;

struct StarvingCase {
  const char* name;
  int length_frames;
  std::int64_t starved;  // the count once refilled after its queue has run out
  bool plays_on;         // whether it still plays then
};

// A voice refilled only after its queue has run out starves if its sound had more to play, and
// is counted once and plays on; a sound that fits its queue, or ends right at its end, has ended.
class Starving : public OpenAlAudioTest, public ::testing::WithParamInterface<StarvingCase> {};

TEST_P(Starving, IsCountedWhenTheQueueRunsOutBeforeTheSoundsEnd) {
  const StarvingCase& c = GetParam();
  write(0, tone(c.length_frames, 440.0, 0.05));
  const std::vector<int> sounds = {0};
  OpenAlAudio audio(dir_, Output::kNull, sounds, 1, OpenAlAudio::Refills::kPump);
  audio.play(0, 1);
  // The silent output mixes on the wall clock: twice the queue's time lets it run out.
  std::this_thread::sleep_for(std::chrono::microseconds(2LL * kQueueFrames * 1'000'000 / kRate));
  audio.pump();
  EXPECT_EQ(audio.starved_voices(), c.starved);
  EXPECT_EQ(audio.is_playing(0), c.plays_on);

  // Refilled in time from then on, it starves no more.
  for (int i = 0; i < 30; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    audio.pump();
  }
  EXPECT_EQ(audio.starved_voices(), c.starved);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Starving,
                         ::testing::Values(StarvingCase{"LongerThanItsQueue", 2 * kRate, 1, true},
                                           StarvingCase{"AsLongAsItsQueue", kQueueFrames, 0, false},
                                           StarvingCase{"ShorterThanItsQueue", kQueueFrames / 2, 0,
                                                        false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace trastes
