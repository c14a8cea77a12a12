// The notes reach the hit line when their sound reaches the player: the clock takes the output's
// latency and the player's offset off what is played.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/music_clock.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

TEST(HeardClock, StandsStillUntilTheSongIsHeardThenFollowsIt) {
  MusicClock clock;
  clock.frame_time_us(0, std::nullopt);
  clock.frame_time_us(33'333, std::nullopt);
  clock.music_started(33'333);
  // The music plays from 33'333 on, heard 150 ms later.
  std::int64_t last = 33'333;
  for (std::int64_t mono = 66'666; mono < 2'000'000; mono += 33'333) {
    const std::int64_t heard_us = mono - 33'333 - 150'000;
    const std::int64_t now = clock.frame_time_us(mono, heard_us);
    EXPECT_GE(now, last) << "never backwards, at " << mono;
    if (heard_us < 0) {
      EXPECT_EQ(now, 33'333) << "the notes wait, at " << mono;
    } else {
      EXPECT_EQ(now, 33'333 + heard_us) << "the song's timeline starts when it is heard";
    }
    last = now;
  }
}

TEST(HeardClock, APlayerAheadOfTheMusicIsPlacedAtOnce) {
  MusicClock clock;
  clock.frame_time_us(0, std::nullopt);
  clock.music_started(0);
  // A negative offset: the player hears 80 ms sooner than the mix says.
  EXPECT_EQ(clock.frame_time_us(33'333, 33'333 + 80'000), 33'333 + 80'000);
  EXPECT_EQ(clock.frame_time_us(66'666, 66'666 + 80'000), 66'666 + 80'000);
}

// The frames of song 7's hits under autoplay, with "Ajustes.ini" holding `text` (none: no file).
std::vector<std::int64_t> hit_frames(const std::optional<std::string>& text, int& offset_ms) {
  auto files = std::make_unique<MemoryFiles>();
  if (text) files->write_atomic("Ajustes.ini", *text);
  GameFixture f(7, std::move(files));
  EXPECT_EQ(f.run_script("autoplay on\nuntil RoomResumen\nstate\n"), RunEnd::kScript);
  offset_ms = static_cast<int>(f.events("state").at(0)["offset_ms"].integer());
  std::vector<std::int64_t> frames;
  for (const auto& hit : f.events("hit")) frames.push_back(hit["frame"].integer());
  return frames;
}

TEST(HeardClock, TheOffsetMovesEveryNotesArrivalByItself) {
  int none_ms = -1;
  const std::vector<std::int64_t> plain = hit_frames(std::nullopt, none_ms);
  EXPECT_EQ(none_ms, 0);
  ASSERT_GT(plain.size(), 100u);
  constexpr double kFrameMs = 1000.0 / 30;
  for (const int offset : {100, -100, 250}) {
    SCOPED_TRACE(offset);
    int read_ms = 0;
    const std::vector<std::int64_t> moved =
        hit_frames("[ajustes]\ndesfase_ms=" + std::to_string(offset) + "\n", read_ms);
    EXPECT_EQ(read_ms, offset);
    ASSERT_EQ(moved.size(), plain.size()) << "every note is still hit";
    for (std::size_t k = 0; k < plain.size(); ++k) {
      const double shift_ms = static_cast<double>(moved[k] - plain[k]) * kFrameMs;
      ASSERT_NEAR(shift_ms, offset, kFrameMs) << "hit " << k;
    }
  }
}

}  // namespace
}  // namespace trastes
