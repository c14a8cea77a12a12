// The stage drawn once: the game screen's pictures drawn over the layer of their still shapes
// look as they do drawn whole, through a song's notes, hits, pressed targets, growing bars and
// the pictures between frames, on two shapes of display, after a resize and at the lower
// qualities the window steps down to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// Song 7's pictures, the frames' and those between them at 60 a second, by perfect play: from
// just before its first notes reach the targets, for three seconds.
constexpr std::int64_t kFromUs = 6'500'000;
constexpr std::int64_t kToUs = 9'500'000;

class SongPictures final : private ScriptHost {
 public:
  explicit SongPictures(int song) {
    game_.start(song);
    auto script = parse_script("autoplay on\nuntil RoomResumen 100000\n", {"RoomResumen"});
    session_.run_script(
        std::make_unique<ScriptSource>(std::get<std::vector<ScriptCommand>>(std::move(script)),
                                       game_, events_, static_cast<ScriptHost&>(*this)));
    while (now_us_ < kToUs) {
      mixer_.set_time_us(now_us_);
      const FrameResult r = session_.tick(now_us_, {});
      if (r.ended) break;
      now_us_ = std::max(now_us_ + 1, r.next_due_us);
    }
  }
  std::vector<DrawList> pictures;

 private:
  Session::Setup session_setup() {
    Session::Setup setup;
    setup.draw = [this](const DrawList& list, bool) {
      if (game_.in_song() && now_us_ >= kFromUs) pictures.push_back(list);
      return true;
    };
    setup.refresh_hz = 60;
    return setup;
  }
  std::string draws_json() override { return "[]"; }
  bool screenshot(const std::string&) override { return false; }
  std::optional<std::string> resize_display(DisplaySize) override { return "a fixed display"; }

  DrawListRecorder recorder_;
  VirtualMixer mixer_{track_length_us};
  MemoryFiles files_;
  RecordingAds ads_;
  DisplaySize display_{testing::kWindowWidth, testing::kWindowHeight};
  EventLog events_;
  Game game_{Platform{recorder_, mixer_, files_, ads_, display_}, Settings{}, events_, 1};
  Session session_{game_, mixer_, display_, 0, session_setup()};
  std::int64_t now_us_ = 0;
};

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  int draw_calls = 0;
};

Picture drawn(GlesRenderer& renderer, const DrawList& list) {
  Picture p;
  renderer.draw(list);
  p.draw_calls = renderer.draw_calls_last_frame();
  p.rgba = renderer.read_pixels(p.width, p.height);
  return p;
}

// How far apart two pictures of one size are: the mean difference of a channel, and the share
// of pixels where some channel differs by more than a step the eye would notice.
struct Difference {
  double mean = 0;
  double share_apart = 0;
};

Difference difference(const Picture& a, const Picture& b) {
  constexpr int kNoticed = 24;
  double sum = 0;
  std::size_t apart = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int most = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      sum += d;
      most = std::max(most, d);
    }
    if (most > kNoticed) ++apart;
  }
  const double pixels = static_cast<double>(a.rgba.size() / 4);
  return {sum / (3 * pixels), static_cast<double>(apart) / pixels};
}

// How the window may draw the game screen.
struct Quality {
  const char* what;
  DisplaySize display;
  double scale;
  bool multisampled;
  int pictures;  // drawn at it, in turn, from the song's
};

TEST(StageLayer, LayeredPicturesLookAsTheWholeOnesDo) {
  std::string why;
  if (!testing::gl_context_available(why)) GTEST_SKIP() << why;
  const std::vector<DrawList> pictures = SongPictures(7).pictures;
  ASSERT_GT(pictures.size(), 150u);

  const Quality qualities[] = {
      {"a phone's display", {540, 972}, 1, true, 120},
      {"turned on its side", {960, 540}, 1, true, 12},
      {"at a lowered resolution", {960, 540}, 0.6, true, 12},
      {"with one sample a pixel", {960, 540}, 0.6, false, 12},
  };
  // One renderer draws the song as the window does; the other draws each picture it is
  // compared with as the first of its scene, whole.
  GlesRenderer layered(TRASTES_ASSETS_DIR);
  GlesRenderer whole(TRASTES_ASSETS_DIR);
  std::size_t next = 0;
  int layered_calls = 0, whole_calls = 0;
  for (const Quality& q : qualities) {
    for (GlesRenderer* r : {&layered, &whole}) {
      r->set_display_size(q.display);
      r->set_resolution_scale(q.scale);
      r->set_multisampling(q.multisampled);
    }
    for (int k = 0; k < q.pictures && next < pictures.size(); ++k, ++next) {
      const DrawList& list = pictures[next];
      // Every sixth picture, and the first at each quality, which must not show the last's.
      if (k % 6 != 0) {
        layered.draw(list);
        continue;
      }
      SCOPED_TRACE(::testing::Message() << q.what << ", picture " << next);
      const Picture a = drawn(layered, list);
      whole.draw(DrawList{});
      const Picture b = drawn(whole, list);
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      const Difference d = difference(a, b);
      // Apart only along a few edges: the layer keeps one depth a pixel, and a target that was
      // pressed is drawn after the backdrop rather than before it.
      EXPECT_LT(d.mean, 0.1);
      EXPECT_LT(d.share_apart, 0.001);
      layered_calls += a.draw_calls;
      whole_calls += b.draw_calls;
    }
  }
  std::printf("draw calls of the pictures compared: %d over the layer, %d whole\n", layered_calls,
              whole_calls);
  EXPECT_LT(layered_calls, whole_calls * 0.7) << "the layer was not used";
}

}  // namespace
}  // namespace trastes
