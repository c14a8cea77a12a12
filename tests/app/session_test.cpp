#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "game/screens.h"
#include "platform/headless/memory_files.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

std::string read_file(const std::string& name) {
  std::ifstream in(std::string(TRASTES_RUNS_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct RecordedRun {
  const char* name;
  const char* script;
  int song;
  const char* events;
};

class RecordedRuns : public ::testing::TestWithParam<RecordedRun> {};

// Whole runs through the session's tick on the headless host give the events they gave before
// the session existed, byte for byte: a whole song played to the results, and every command.
TEST_P(RecordedRuns, GiveTheSameEventsAsBefore) {
  const RecordedRun& run = GetParam();
  std::vector<std::string> lines;
  HeadlessGame h(
      std::make_unique<MemoryFiles>(), [&](const std::string& line) { lines.push_back(line); }, 1);
  h.game.start(run.song);
  auto commands = parse_script(read_file(run.script), screen_names());
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(commands));
  h.run_script(std::get<std::vector<ScriptCommand>>(std::move(commands)));

  const std::vector<std::string> want = lines_of(read_file(run.events));
  ASSERT_FALSE(want.empty());
  for (std::size_t i = 0; i < std::min(want.size(), lines.size()); ++i) {
    ASSERT_EQ(lines[i], want[i]) << "event " << i + 1;
  }
  EXPECT_EQ(lines.size(), want.size());
}

INSTANTIATE_TEST_SUITE_P(Session, RecordedRuns,
                         ::testing::Values(RecordedRun{"Song1ToResults", "song_to_results.script",
                                                       1, "song_to_results_song1.jsonl"},
                                           RecordedRun{"Song7ToResults", "song_to_results.script",
                                                       7, "song_to_results_song7.jsonl"},
                                           RecordedRun{"EveryCommand", "every_command.script", 0,
                                                       "every_command.jsonl"}),
                         [](const auto& run) { return std::string(run.param.name); });

using testing::GameFixture;

HostInput seen(InputFrame input = {}, bool away = false) {
  HostInput in;
  in.input = std::move(input);
  in.away = away;
  return in;
}

InputFrame touch_on_tile(const Game& game, int song) {
  const auto tile = game.song_tile(song);
  EXPECT_TRUE(tile.has_value());
  return GameFixture::down(tile ? tile->x : 0, tile ? tile->y : 0);
}

// A host may call whenever it likes: a call before the due time runs nothing, and what the
// player did then reaches the game with the next frame.
TEST(SessionTicks, InputBetweenFramesReachesTheNextFrame) {
  GameFixture f(0);
  Session s(f.game, f.mixer, f.display, 0);
  const FrameResult early = s.tick(10'000, seen(touch_on_tile(f.game, 1)));
  EXPECT_FALSE(early.ran);
  EXPECT_EQ(early.next_due_us, 33'333);
  EXPECT_EQ(f.game.runtime().frame(), 0);

  EXPECT_TRUE(s.tick(33'333, seen()).ran);
  EXPECT_EQ(f.game.runtime().screen(), kGameScreen.name) << "the tile was pressed";
}

// Frames keep exact time at the screen's rate, and a frame that came late starts a new run
// from where it ran rather than a burst of frames to catch up.
TEST(SessionTicks, FramesKeepTimeAndALateFrameIsNotCaughtUp) {
  GameFixture f(0);
  Session s(f.game, f.mixer, f.display, 0);
  std::int64_t now = 0;
  for (int i = 0; i < 30; ++i) {
    const FrameResult r = s.tick(now, seen());
    now = r.next_due_us;
  }
  EXPECT_EQ(now, 1'000'000) << "30 frames at 30 a second, with no drift of rounding";

  ASSERT_TRUE(s.tick(now + 400'000, seen()).ran);
  EXPECT_EQ(s.next_due_us(), now + 400'000 + 33'333);
}

// While the game is away nothing runs, what the player does then is dropped, and the game
// comes back a period after its return with the time away counting for nothing.
TEST(SessionTicks, AwayTheGameStandsStillAndComesBackAPeriodLater) {
  GameFixture f(0);
  Session s(f.game, f.mixer, f.display, 0);
  ASSERT_TRUE(s.tick(33'333, seen()).ran);

  const FrameResult away = s.tick(40'000, seen(touch_on_tile(f.game, 1), true));
  EXPECT_TRUE(away.paused);
  EXPECT_FALSE(away.ran);
  EXPECT_FALSE(s.tick(5'000'000, seen({}, true)).ran);
  const FrameResult back = s.tick(6'000'000, seen());
  EXPECT_FALSE(back.paused);
  EXPECT_EQ(back.next_due_us, 6'033'333);
  EXPECT_TRUE(s.tick(6'033'333, seen()).ran);
  EXPECT_EQ(f.game.runtime().frame(), 2);
  EXPECT_EQ(f.game.runtime().screen(), kFirstMenu.name) << "the touch while away was dropped";
  EXPECT_EQ(f.game.runtime().frame_elapsed_us(), 33'333);
}

// A host called at every refresh of a 60 Hz display starts each frame on the refresh nearest
// its due time: 30 frames in a second at 30 a second, 27 at 27.
TEST(SessionTicks, OnRefreshFramesStartOnTheNearestRefresh) {
  for (const int song : {0, 1}) {
    SCOPED_TRACE(song ? "the game screen of song 1, 27 frames a second" : "the menu, 30");
    GameFixture f(song);
    Session s(f.game, f.mixer, f.display, 0, {Session::Pacing::kOnRefresh, {}, {}, {}});
    if (song) {
      while (f.game.runtime().screen() != kGameScreen.name) f.frame();
    }
    const std::int64_t frames_before = f.game.runtime().frame();
    const int rate = f.game.runtime().frame_rate();
    for (int i = 1; i <= 600; ++i) s.tick(std::llround(i * 1e6 / 60), seen());
    EXPECT_NEAR(static_cast<double>(f.game.runtime().frame() - frames_before), rate * 10, 1);
  }
}

// The headless mixer with its reported position stepping back 50 ms from 5 s on, as an output
// that reports unevenly may.
class UnevenPosition final : public Audio {
 public:
  explicit UnevenPosition(VirtualMixer& mixer) : mixer_(mixer) {}
  void play(int sound, int priority) override { mixer_.play(sound, priority); }
  void set_gain(int sound, double gain) override { mixer_.set_gain(sound, gain); }
  bool is_playing(int sound) override { return mixer_.is_playing(sound); }
  void stop_all() override { mixer_.stop_all(); }
  std::optional<std::int64_t> playback_position_us(int sound) override {
    const auto position = mixer_.playback_position_us(sound);
    if (position && *position > 5'000'000) return *position - 50'000;
    return position;
  }
  std::int64_t output_latency_us() override { return 0; }
  void set_paused(bool paused) override { mixer_.set_paused(paused); }

 private:
  VirtualMixer& mixer_;
};

// A position that steps back in the middle of a song is the same playback: the notes neither
// leap nor start the song over.
TEST(SessionTicks, APositionSteppingBackMidSongIsNoRestart) {
  GameFixture f(7);
  UnevenPosition audio(f.mixer);
  Session s(f.game, audio, f.display, 0);
  std::int64_t now = 0, longest = 0;
  for (int i = 0; i < 300; ++i) {
    f.mixer.set_time_us(now);
    ASSERT_TRUE(s.tick(now, seen()).ran || i == 0);
    longest = std::max(longest, f.game.runtime().frame_elapsed_us());
    now = s.next_due_us();
  }
  EXPECT_LE(longest, 33'334 + MusicClock::kMaxPullUs) << "no frame leaps ahead";
}

}  // namespace
}  // namespace trastes
