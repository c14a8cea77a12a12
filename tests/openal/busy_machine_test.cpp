// Every song's backing and guitar tracks streamed on the real output at the game's mixing period
// while every core is kept busy: no voice may run out of queued buffers before its track ends.
// Five songs play at once (ten voices: five times the game's load on the refills) for the first
// seconds of their tracks, refilled by the audio's own thread (the desktop) or from a 60 Hz frame
// loop (the browser); the frame loop also asks for the heard position, as the game's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/openal/openal_audio.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

using Clock = std::chrono::steady_clock;
using Refills = OpenAlAudio::Refills;

constexpr std::size_t kSongsAtOnce = 5;
constexpr auto kPlayed = std::chrono::seconds(3);
constexpr auto kFrame = std::chrono::microseconds(16'667);

// Every core churning through more memory than its caches hold, until destroyed.
class BusyCores final {
 public:
  BusyCores() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      threads_.emplace_back([this] {
        std::vector<std::uint32_t> memory(2 << 20);  // 8 MiB
        std::uint32_t value = 1;
        while (!stopping_.load(std::memory_order_relaxed)) {
          for (std::uint32_t& word : memory) word = value = value * 1664525u + word;
        }
        sink_.fetch_add(value, std::memory_order_relaxed);
      });
    }
  }
  ~BusyCores() {
    stopping_ = true;
    for (std::thread& thread : threads_) thread.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint32_t> sink_{0};  // keeps the churning from being optimised away
  std::vector<std::thread> threads_;
};

std::vector<int> every_songs_tracks() {
  std::vector<int> tracks;
  for (int song = 1; song <= kSongCount; ++song) {
    tracks.push_back(song_info(song)->backing_sound);
    tracks.push_back(song_info(song)->guitar_sound);
  }
  return tracks;
}

class BusyMachine : public ::testing::TestWithParam<Refills> {};

TEST_P(BusyMachine, EverySongsTracksStreamWithoutStarving) {
  const Refills refills = GetParam();
  const std::vector<int> tracks = every_songs_tracks();
  OpenAlAudio audio(TRASTES_ASSETS_DIR "/sounds", OpenAlAudio::Output::kDevice, tracks, 2, refills);
  const BusyCores busy;

  for (std::size_t first = 0; first < tracks.size(); first += 2 * kSongsAtOnce) {
    const std::vector<int> playing(tracks.begin() + static_cast<std::ptrdiff_t>(first),
                                   tracks.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                        tracks.size(), first + 2 * kSongsAtOnce)));
    for (const int track : playing) audio.play(track, 1);
    const Clock::time_point end = Clock::now() + kPlayed;
    for (Clock::time_point frame = Clock::now(); frame < end; frame += kFrame) {
      if (refills == Refills::kPump) audio.pump();
      audio.playback_position_us(playing.front());
      std::this_thread::sleep_until(frame + kFrame);
    }
    for (const int track : playing) {
      EXPECT_TRUE(audio.is_playing(track)) << "track " << track << " stopped early";
    }
    audio.stop_all();
  }
  EXPECT_EQ(audio.starved_voices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Refills, BusyMachine, ::testing::Values(Refills::kThread, Refills::kPump),
                         [](const auto& param) {
                           return param.param == Refills::kThread ? std::string("RefillThread")
                                                                  : std::string("FrameLoop");
                         });

}  // namespace
}  // namespace trastes
