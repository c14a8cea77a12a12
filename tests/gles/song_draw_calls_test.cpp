// Song 7 played through by perfect play on the GL renderer, offscreen on a small display. The
// game keeps every fret bar until the song ends, so by its end dozens lie behind the camera: the
// renderer leaves them out, and the song's last frame costs about the draw calls of its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/script.h"
#include "app/script_source.h"
#include "app/session.h"
#include "engine/event_log.h"
#include "game/game.h"
#include "platform/gles/gles_renderer.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/recording_ads.h"
#include "platform/headless/virtual_mixer.h"
#include "songs/track_lengths.h"
#include "tests/gles/gl_test_support.h"

namespace trastes {
namespace {

// A fifth of the game's default display each way: the draw calls do not depend on it.
constexpr DisplaySize kSmallDisplay{108, 194};
constexpr std::int64_t kMinuteUs = 60'000'000;

struct SongFrame {
  std::int64_t song_us;  // since the song's first frame
  int draw_calls;
};

// The game on the GL renderer, the virtual mixer and clock, with perfect play as its script.
class GlSongRun final : private ScriptHost {
 public:
  explicit GlSongRun(int song) {
    renderer_.set_display_size(display_);
    game_.start(song);
    auto script = parse_script("autoplay on\nuntil RoomResumen 100000\n", {"RoomResumen"});
    session_.run_script(
        std::make_unique<ScriptSource>(std::get<std::vector<ScriptCommand>>(std::move(script)),
                                       game_, events_, static_cast<ScriptHost&>(*this)));
  }

  // Plays to the results screen; every frame of the song with its draw calls.
  std::vector<SongFrame> play() {
    for (;;) {
      mixer_.set_time_us(now_us_);
      const FrameResult r = session_.tick(now_us_, {});
      if (r.ended) return frames_;
      now_us_ = std::max(now_us_, r.next_due_us);
    }
  }

 private:
  Session::Setup session_setup() {
    Session::Setup setup;
    setup.draw = [this](const DrawList& list, bool) { return frame_drawn(list); };
    return setup;
  }
  // Each frame's list, drawn as the windowed game draws it.
  bool frame_drawn(const DrawList& list) {
    renderer_.draw(list);
    if (!game_.in_song()) return true;
    if (!song_start_us_) song_start_us_ = session_.now_us();
    frames_.push_back({session_.now_us() - *song_start_us_, renderer_.draw_calls_last_frame()});
    return true;
  }
  std::string draws_json() override { return "[]"; }
  // The script takes no screenshot and keeps the display's size.
  bool screenshot(const std::string&) override { return false; }
  std::optional<std::string> resize_display(DisplaySize) override { return "a fixed display"; }

  GlesRenderer renderer_{TRASTES_ASSETS_DIR};
  DrawListRecorder recorder_;
  VirtualMixer mixer_{track_length_us};
  MemoryFiles files_;
  RecordingAds ads_;
  DisplaySize display_ = kSmallDisplay;
  EventLog events_;
  Game game_{Platform{recorder_, mixer_, files_, ads_, display_}, Settings{}, events_, 1};
  Session session_{game_, mixer_, display_, 0, session_setup()};
  std::int64_t now_us_ = 0;
  std::optional<std::int64_t> song_start_us_;
  std::vector<SongFrame> frames_;
};

TEST(SongDrawCalls, TheLastFrameOfSong7CostsWhatItsFirstMinuteDid) {
  std::string why;
  if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
  const std::vector<SongFrame> frames = GlSongRun(7).play();
  ASSERT_FALSE(frames.empty());
  ASSERT_GT(frames.back().song_us, 2 * kMinuteUs) << "song 7 ended early";

  // A typical frame of the first minute: its notes come and go, its fret bars fill the neck.
  std::vector<int> first_minute;
  for (const SongFrame& f : frames) {
    if (f.song_us < kMinuteUs) first_minute.push_back(f.draw_calls);
  }
  std::nth_element(first_minute.begin(), first_minute.begin() + first_minute.size() / 2,
                   first_minute.end());
  const int typical = first_minute[first_minute.size() / 2];
  const int last = frames.back().draw_calls;
  std::printf("song 7: %d draw calls in a typical frame of its first minute, %d in its last\n",
              typical, last);
  EXPECT_LE(last, typical * 1.1);
}

}  // namespace
}  // namespace trastes
