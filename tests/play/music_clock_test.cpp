// Notes must stay with the music over a whole song even when the sound card's clock runs a
// little fast or slow against the machine's.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/music_clock.h"
#include "songs/chart.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

constexpr std::int64_t kReportSamples = 1024;  // the device reports its position in steps
constexpr double kSampleRate = 48000;

// The music's position, as the device reports it, `mono_us` after the track started, for a
// device whose clock runs `rate` times the machine's.
std::int64_t reported_music_us(std::int64_t mono_us, double rate) {
  const auto samples =
      static_cast<std::int64_t>(static_cast<double>(mono_us) * 1e-6 * rate * kSampleRate);
  const auto reported = static_cast<double>((samples / kReportSamples) * kReportSamples);
  return static_cast<std::int64_t>(reported * 1e6 / kSampleRate);
}

// Plays song 7 to its end with frames timed by `clock` (or by the machine's clock alone) and
// returns the largest gap, in seconds, between a note reaching the hit line and its place in the
// music that is heard.
double worst_gap_s(double rate, bool follow_music) {
  GameFixture f(7);
  const double velocidad = f.g().velocidad, fps = f.g().desired_fps;
  // Each note's hit-line time in the music, from where the chart put it.
  std::map<ObjectId, double> due_s;
  for (const LaneNote* n : f.all_notes())
    due_s[n->id()] = (-n->y / velocidad + 720 / velocidad) / fps;

  // The song and its music started at machine time 0, clock time 0.
  MusicClock clock;
  clock.frame_time_us(0, std::nullopt);
  clock.music_started(0);
  std::int64_t mono = 0, last_mono = 0, last_clock = 0;
  std::map<ObjectId, double> last_y;
  double worst = 0;
  for (int frame = 0; frame < 20000 && f.game.runtime().screen() == "room3"; ++frame) {
    // A steady 30 frames per second, with some jitter of the machine's own.
    mono += 33333 + (frame % 7) * 150 - 450;
    const std::int64_t now =
        follow_music ? clock.frame_time_us(mono, reported_music_us(mono, rate)) : mono;
    for (const LaneNote* n : f.all_notes()) last_y[n->id()] = n->y;
    f.frame({}, now - last_clock);
    for (const LaneNote* n : f.all_notes()) {
      const double before = last_y[n->id()];
      if (before >= 720 || n->y < 720) continue;
      // The machine time at which the note crossed the line, between the two frames, and what
      // the music was playing then.
      const double share = (720 - before) / (n->y - before);
      const double heard_s =
          (static_cast<double>(last_mono) + share * static_cast<double>(mono - last_mono)) * 1e-6 *
          rate;
      worst = std::max(worst, std::abs(heard_s - due_s[n->id()]));
    }
    last_clock = now;
    last_mono = mono;
  }
  return worst;
}

TEST(MusicClock, NotesStayWithMusicThatRunsFastOrSlow) {
  for (const double rate : {1.005, 0.995}) {
    EXPECT_LT(worst_gap_s(rate, true), 0.002) << "rate " << rate;
  }
}

TEST(MusicClock, TheMachinesClockAloneDriftsAway) {
  // Over the 143 s to song 7's last note, 0.5 % is about 0.7 s.
  for (const double rate : {1.005, 0.995}) {
    const double gap = worst_gap_s(rate, false);
    EXPECT_GT(gap, 0.6) << "rate " << rate;
    EXPECT_LT(gap, 0.8) << "rate " << rate;
  }
}

TEST(MusicClock, NeverRunsBackwardsAndSkipsPauses) {
  MusicClock clock;
  EXPECT_EQ(clock.frame_time_us(1000, std::nullopt), 0);
  clock.music_started(1000);
  EXPECT_EQ(clock.frame_time_us(34333, 33333), 33333);
  // The device reports a position far behind: the clock slows but does not go back.
  const std::int64_t t = clock.frame_time_us(67666, 0);
  EXPECT_GE(t, 33333);
  EXPECT_GE(t, 66666 - MusicClock::kMaxPullUs);
  // Ten seconds paused count for nothing.
  clock.skip(10067666);
  const std::int64_t after = clock.frame_time_us(10101000, std::nullopt);
  EXPECT_LE(after - t, 33333 + MusicClock::kMaxPullUs);
}

}  // namespace
}  // namespace trastes
