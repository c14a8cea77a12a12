// The calibration heard through OpenAL Soft's loopback output, with the sound reaching the ear
// 150 ms after it is mixed (a Bluetooth headset) and a player who taps 30 ms after each click
// heard: it proposes the offset that puts the notes with the sound, and song 7 played with that
// offset, each touch 30 ms after its note's sound is heard, hits every note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/assets.h"
#include "app/session.h"
#include "game/calibracion.h"
#include "game/game.h"
#include "platform/draw_list.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/recording_ads.h"
#include "platform/openal/openal_audio.h"
#include "play/nota.h"

namespace trastes {
namespace {

constexpr int kRate = 48000;
constexpr std::int64_t kEarDelayUs = 150'000;
constexpr std::int64_t kTapLateUs = 30'000;

// The loopback output, reporting `reported_us` more latency than it has.
class ReportedLatency final : public Audio {
 public:
  ReportedLatency(OpenAlAudio& audio, std::int64_t reported_us)
      : audio_(audio), reported_us_(reported_us) {}
  void play(int sound, int priority) override { audio_.play(sound, priority); }
  void set_gain(int sound, double gain) override { audio_.set_gain(sound, gain); }
  bool is_playing(int sound) override { return audio_.is_playing(sound); }
  void stop_all() override { audio_.stop_all(); }
  std::optional<std::int64_t> playback_position_us(int sound) override {
    return audio_.playback_position_us(sound);
  }
  std::int64_t output_latency_us() override { return audio_.output_latency_us() + reported_us_; }
  void set_paused(bool paused) override { audio_.set_paused(paused); }

 private:
  OpenAlAudio& audio_;
  std::int64_t reported_us_;
};

// The game on the loopback output, frames at their due times, the mix rendered up to each.
class LoopbackGame {
 public:
  LoopbackGame(MemoryFiles& files, std::int64_t reported_us)
      : reported_(audio_, reported_us),
        game_(Platform{renderer_, reported_, files, ads_, display_}, Settings{}, events_, 1) {}

  Game& game() { return game_; }
  /// Microseconds of the mix rendered so far.
  std::int64_t mixed_us() const {
    return static_cast<std::int64_t>(mix_.size()) * 1'000'000 / kRate;
  }
  const std::vector<float>& mix() const { return mix_; }

  /// Runs the next frame with `input`; returns the time it ran at.
  std::int64_t frame(InputFrame input = {}) {
    const std::int64_t due = session_.next_due_us();
    render_until(due);
    HostInput in;
    in.input = std::move(input);
    session_.tick(due, in);
    return due;
  }

 private:
  void render_until(std::int64_t us) {
    const auto until = static_cast<std::size_t>(us * kRate / 1'000'000);
    while (mix_.size() < until) {
      audio_.pump();
      std::vector<float> block(std::min<std::size_t>(until - mix_.size(), 256));
      audio_.render(block);
      mix_.insert(mix_.end(), block.begin(), block.end());
    }
  }

  OpenAlAudio audio_{TRASTES_ASSETS_DIR "/sounds", OpenAlAudio::Output::kLoopback, game_sounds(), 1,
                     OpenAlAudio::Refills::kPump};
  ReportedLatency reported_;
  DrawListRecorder renderer_;
  RecordingAds ads_;
  DisplaySize display_;
  EventLog events_;
  Game game_;
  Session session_{game_, reported_, display_, 0};
  std::vector<float> mix_;
};

InputFrame touch(double x, double y, TouchChange::Kind kind, TouchSpace space, int device = 0) {
  InputFrame in;
  in.touches.push_back({device, kind, x, y, space});
  return in;
}

InputFrame tap_down(double x, double y) {
  return touch(x, y, TouchChange::Kind::kDown, TouchSpace::kScenePlane);
}

InputFrame lift(int device = 0) {
  return touch(0, 0, TouchChange::Kind::kUp, TouchSpace::kLastPosition, device);
}

// Taps `x`, `y` and lets go at the next frame.
void tap(LoopbackGame& run, double x, double y) {
  run.frame(tap_down(x, y));
  run.frame(lift());
}

// The onsets of the clicks in the mix from sample `from` on, in µs: a loud sample after quiet.
std::vector<std::int64_t> onsets(const std::vector<float>& mix, std::size_t& from,
                                 std::size_t& quiet) {
  std::vector<std::int64_t> found;
  for (; from < mix.size(); ++from) {
    if (std::abs(mix[from]) > 0.05f) {
      if (quiet > kRate / 5) found.push_back(static_cast<std::int64_t>(from) * 1'000'000 / kRate);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return found;
}

// Calibrates on the loopback output with the ear `kEarDelayUs` behind the mix; returns the
// offset kept and the spread shown.
std::pair<int, int> calibrate(MemoryFiles& files, std::int64_t reported_us) {
  LoopbackGame run(files, reported_us);
  run.game().start(0);
  run.frame();
  tap(run, 40, 40);
  tap(run, 240, 320);
  EXPECT_TRUE(calibrating(run.game().context()));

  std::size_t scanned = 0, quiet = kRate;
  std::deque<std::int64_t> taps;  // when the player's finger comes down, on the frames' clock
  bool down = false;
  const Calibracion* calibration = nullptr;
  for (int frame = 0; frame < 120 * 40; ++frame) {
    for (const std::int64_t onset : onsets(run.mix(), scanned, quiet)) {
      taps.push_back(onset + kEarDelayUs + kTapLateUs);
    }
    InputFrame in;
    if (down) in = lift();
    down = !taps.empty() && run.mixed_us() + 8333 >= taps.front();
    if (down) {
      in.touches.push_back(tap_down(240, 410).touches.front());
      taps.pop_front();
    }
    run.frame(in);
    const auto& instances = run.game().runtime().instances(Calibracion::kType);
    calibration = instances.empty() ? nullptr : static_cast<const Calibracion*>(instances.front());
    if (calibration && calibration->result()) break;
  }
  if (!calibration || !calibration->result()) {
    ADD_FAILURE() << "the calibration never came to a result";
    return {0, 0};
  }
  const int spread = calibration->result()->spread_ms;
  tap(run, 240, 520);  // "Aceptar"
  EXPECT_FALSE(calibrating(run.game().context()));
  tap(run, 240, 770);  // back to the menu, which saves the offset
  return {run.game().ajustes().ajustes().desfase_ms, spread};
}

// Song 7 from its start, each note touched `late_us` after its sound reaches the ear; the hits.
std::pair<double, std::size_t> play_song_7(MemoryFiles& files, std::int64_t reported_us,
                                           std::int64_t late_us) {
  LoopbackGame run(files, reported_us);
  run.game().start(7);
  // The chart's notes start where the song's run put them: each reaches the hit line when the
  // track has played its distance in ticks.
  const Globals& g = run.game().globals();
  std::map<std::int64_t, std::set<int>> touches;  // when, on the mix's clock: lanes
  std::size_t notes = 0;
  const std::int64_t track_start_us = run.mixed_us();
  run.frame();
  const std::int64_t started_us = run.mixed_us();
  for (int lane = 1; lane <= 3; ++lane) {
    const TypeId type = lane == 1 ? Nota::kType : lane == 2 ? Nota2::kType : Nota3::kType;
    for (const Object* o : run.game().runtime().instances(type)) {
      const double due_s = (720 - o->y) / g.velocidad / g.desired_fps;
      touches[track_start_us + std::llround(due_s * 1e6) + kEarDelayUs + late_us].insert(lane - 1);
      ++notes;
    }
  }
  EXPECT_GT(started_us, track_start_us);
  std::set<int> down;
  while (run.game().in_song()) {
    InputFrame in;
    for (const int device : down) in.touches.push_back(lift(device).touches.front());
    down.clear();
    while (!touches.empty() && touches.begin()->first <= run.mixed_us() + 16'667) {
      for (const int lane : touches.begin()->second) {
        in.touches.push_back(touch(lane, 0, TouchChange::Kind::kDown, TouchSpace::kLaneTarget, lane)
                                 .touches.front());
        down.insert(lane);
      }
      touches.erase(touches.begin());
    }
    run.frame(in);
  }
  return {g.ContadorAciertos, notes};
}

struct Case {
  const char* name;
  std::int64_t reported_us;  // of the ear's delay, what the output reports
  int proposed_ms;
};

class HeardCalibration : public ::testing::TestWithParam<Case> {};

TEST_P(HeardCalibration, ProposesTheDelayTheOutputDoesNotReportAndThenEveryNoteIsHit) {
  MemoryFiles files;
  const auto [offset_ms, spread_ms] = calibrate(files, GetParam().reported_us);
  EXPECT_NEAR(offset_ms, GetParam().proposed_ms, 5);
  EXPECT_LE(spread_ms, 5);
  std::printf("proposed offset %d ms, spread %d ms\n", offset_ms, spread_ms);

  const auto [hits, notes] = play_song_7(files, GetParam().reported_us, kTapLateUs);
  EXPECT_GT(notes, 100u);
  EXPECT_EQ(hits, static_cast<double>(notes)) << "every note of song 7 is hit";

  if (GetParam().reported_us == 0) {
    MemoryFiles no_offset;
    const auto [hits_without, notes_without] = play_song_7(no_offset, 0, kTapLateUs);
    EXPECT_LT(hits_without, static_cast<double>(notes_without) / 2)
        << "without the offset the same touches come too late";
  }
}

INSTANTIATE_TEST_SUITE_P(Loopback, HeardCalibration,
                         ::testing::Values(Case{"Unreported", 0, 180},
                                           Case{"Reported", kEarDelayUs, 30}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace trastes
