#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "engine/music_clock.h"
#include "platform/display.h"

namespace trastes {

class GlesRenderer;
class HouseAds;
class OpenAlAudio;
class SdlInput;
class SdlWindow;

/// Frames in the real window: each frame waits for its start at the screen's frame rate, takes
/// the player's input with the script's, and is shown. The time a frame stands for comes from
/// the clock that follows the backing track while one plays.
class RealtimeDriver final : public FrameDriver {
 public:
  RealtimeDriver(SdlWindow& window, GlesRenderer& renderer, OpenAlAudio& audio, HouseAds& ads,
                 SdlInput& input, DisplaySize& display);

  std::int64_t next_elapsed_us(int frame_rate) override;
  FrameOutcome run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us, bool forced,
                   const LateInput& late) override;
  std::int64_t now_us() const override;
  std::string draws_json() const override { return "[]"; }
  bool screenshot(const std::string& file) override;
  void pause(double seconds) override;
  std::optional<std::string> resize_display(DisplaySize size) override;

  /// How long frames took: the game's own work, and the whole frame until it was shown.
  struct FrameStats {
    std::vector<std::int64_t> game_us;
    std::vector<std::int64_t> shown_us;
    std::vector<std::int64_t> interval_us;  ///< between the starts of consecutive frames
    std::int64_t song_start_us = 0;         ///< the longest frame that entered the game screen
  };
  const FrameStats& stats() const { return stats_; }
  /// A summary of the stats: medians, 90th percentiles, the spread of the intervals.
  std::string stats_summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  SdlWindow& window_;
  GlesRenderer& renderer_;
  OpenAlAudio& audio_;
  HouseAds& ads_;
  SdlInput& input_;
  DisplaySize& display_;
  /// Stands still while the input says the game is paused: the audio pauses, the last frame
  /// stays on the window under the pause screen, and the time counts for nothing.
  void wait_while_paused();
  /// Shows the last frame under the pause screen.
  void show_pause_screen();
  /// Microseconds of the monotonic clock since the driver started.
  std::int64_t monotonic_us(Clock::time_point t) const;
  /// The music clock's time for the frame starting now at `monotonic_us`.
  std::int64_t game_clock_us(Game& game, std::int64_t monotonic_us);

  Clock::time_point started_;
  Clock::time_point last_frame_;
  Clock::time_point last_start_;
  MusicClock clock_;
  std::int64_t last_clock_us_ = 0;
  std::optional<std::int64_t> last_music_us_;
  FrameStats stats_;
};

}  // namespace trastes
