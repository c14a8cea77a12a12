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

// How a host calls in the tests of pictures between frames: at the times the session asks for,
// or at every refresh; each picture shown `cost_us` after its tick.
struct PictureHost {
  Session::Pacing pacing;
  double refresh_hz;
  std::int64_t cost_us;
  bool fluido = true;
  int song = 7;
};
struct PicturesShown {
  int frames = 0;
  int between = 0;
  double game_fps = 0;
  double presented_fps = 0;
};

// Ten seconds of `host`, from the first frame of the song's game screen (or of the first menu).
PicturesShown ten_seconds_of(const PictureHost& host) {
  GameFixture f(host.song);
  f.game.ajustes().set_fluido(host.fluido);
  while (host.song && f.game.runtime().screen() != kGameScreen.name) f.frame();
  std::int64_t now = 0;
  Session s(f.game, f.mixer, f.display, 0,
            {host.pacing, [&now] { return now; }, {}, {}, host.refresh_hz});
  PicturesShown shown;
  const auto refresh_us = static_cast<std::int64_t>(1e6 / host.refresh_hz);
  while (now < 10'000'000) {
    f.mixer.set_time_us(now);
    const FrameResult r = s.tick(now, seen());
    EXPECT_FALSE(r.ran && r.between);
    shown.frames += r.ran ? 1 : 0;
    shown.between += r.between ? 1 : 0;
    const bool drew = r.ran || r.between;
    if (drew) s.frame_shown(now + host.cost_us);
    if (host.pacing == Session::Pacing::kOnRefresh) {
      now += refresh_us;
    } else {
      if (r.next_due_us <= now) {
        ADD_FAILURE() << "called again at " << r.next_due_us << " after " << now
                      << (r.ended ? ", the run ended" : "");
        break;
      }
      now = std::max(r.next_due_us, drew ? now + host.cost_us : now);
    }
  }
  shown.game_fps = s.stats().rates().frames_per_second();
  shown.presented_fps = s.stats().rates().pictures_per_second();
  return shown;
}

// On the game screen the pictures come at the display's rate between the game's frames, which
// keep theirs; with the setting off, or where nothing moves, one picture a frame; and a
// picture that would hold up the next frame is left out, never the frame.
TEST(SessionPictures, ComeAtTheDisplaysRateBetweenFramesThatKeepTheirs) {
  using P = Session::Pacing;
  const struct {
    const char* what;
    PictureHost host;
    int frames, between;
  } cases[] = {
      {"60 Hz, at the due times", {P::kAtDue, 60, 5'000}, 300, 300},
      {"120 Hz, at the due times", {P::kAtDue, 120, 3'000}, 300, 900},
      {"60 Hz, at every refresh", {P::kOnRefresh, 60, 5'000}, 300, 300},
      {"120 Hz, at every refresh", {P::kOnRefresh, 120, 3'000}, 300, 900},
      {"the setting off", {P::kAtDue, 60, 5'000, false}, 300, 0},
      {"the setting off, at every refresh", {P::kOnRefresh, 60, 5'000, false}, 300, 0},
      {"the first menu, where nothing moves", {P::kAtDue, 60, 5'000, true, 0}, 300, 0},
      {"pictures too slow for both", {P::kAtDue, 60, 20'000}, 300, 0},
      {"pictures slower than a refresh", {P::kOnRefresh, 60, 20'000}, 300, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PicturesShown shown = ten_seconds_of(c.host);
    EXPECT_NEAR(shown.frames, c.frames, 2);
    EXPECT_NEAR(shown.between, c.between, 3);
    EXPECT_NEAR(shown.game_fps, 30, 0.5);
    EXPECT_NEAR(shown.presented_fps, 30.0 * (c.frames + c.between) / c.frames, 1);
  }
}

// A host that leaves the picture shown where the list is the one it showed: the game's frames
// keep their rate and run as ever, and only the pictures it drew count as presented.
TEST(SessionPictures, AFrameWhosePictureIsTheOneShownPresentsNothing) {
  GameFixture f(0);
  std::int64_t now = 0;
  std::vector<DrawList> drawn;
  Session s(f.game, f.mixer, f.display, 0,
            {Session::Pacing::kAtDue,
             [&now] { return now; },
             {},
             [&drawn](const DrawList& list, bool between) {
               if (!between && !drawn.empty() && drawn.back() == list) return false;
               drawn.push_back(list);
               return true;
             },
             60});
  int frames = 0, presented = 0, on_menu = 0, song_frames = 0, song_pictures = 0;
  int song_same = 0;  // pictures of the song drawn the same as the one before
  bool tapped = false;
  while (now < 6'000'000) {
    f.mixer.set_time_us(now);
    // The first menu for a second, then song 2 from its tile.
    const bool tap = !tapped && now >= 1'000'000;
    tapped = tapped || tap;
    const FrameResult r = s.tick(now, tap ? seen(touch_on_tile(f.game, 2)) : seen());
    frames += r.ran ? 1 : 0;
    presented += r.drawn ? 1 : 0;
    if (r.ran && now < 1'000'000) on_menu += r.drawn ? 1 : 0;
    if (f.game.in_song()) {
      song_frames += r.ran ? 1 : 0;
      song_pictures += r.drawn ? 1 : 0;
      if (r.drawn && drawn.size() > 1) song_same += drawn.back() == drawn[drawn.size() - 2];
    }
    if (r.drawn) s.frame_shown(now);
    now = std::max(now + 1, r.next_due_us);
  }
  // The first frame starts from the renderer's first state, the second from the state the first
  // left: from then on the still menu's lists are the same.
  EXPECT_EQ(on_menu, 2) << "the still menu is drawn once it has settled";
  EXPECT_EQ(static_cast<std::size_t>(presented), drawn.size());
  ASSERT_TRUE(f.game.in_song());
  EXPECT_GT(s.stats().rates().frames_per_second(), 26) << "the frames keep their rate";
  EXPECT_GT(frames, 30 + 5 * 26);
  // In the song, its frames' pictures and the one between each two of them, even before
  // anything moves (its first fret bar comes three seconds in).
  ASSERT_GT(song_frames, 30);
  EXPECT_NEAR(song_pictures, 2 * song_frames, 2);
  EXPECT_GT(song_same, 30);
}

}  // namespace
}  // namespace trastes
