#pragma once

#include <cstdint>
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
class WebCanvas;
class WebInput;

/// Frames in the browser: each frame starts on the first animation frame at or after its due
/// time at the screen's frame rate (earlier animation frames are skipped, the audio refilled in
/// each), takes the player's input with the script's, and is shown when the animation frame
/// ends. The time a frame stands for comes from the clock that follows the backing track while
/// one plays, else from the page's monotonic clock.
class WebDriver final : public FrameDriver {
 public:
  WebDriver(WebCanvas& canvas, GlesRenderer& renderer, OpenAlAudio& audio, HouseAds& ads,
            WebInput& input, DisplaySize& display);

  std::int64_t next_elapsed_us(int frame_rate) override;
  FrameOutcome run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us, bool forced,
                   const LateInput& late) override;
  std::int64_t now_us() const override;
  std::string draws_json() const override { return "[]"; }
  /// Saves the last frame as a PNG in the page's memory file system.
  bool screenshot(const std::string& file) override;
  void pause(double seconds) override;
  /// The page's size is the browser's to set: a script cannot change it.
  std::optional<std::string> resize_display(DisplaySize) override {
    return "the page's size follows the browser window";
  }

  /// The game's own work on each frame, in microseconds.
  const std::vector<std::int64_t>& work_us() const { return work_us_; }
  /// A summary of the frames' work: median, 90th percentile, longest.
  std::string stats_summary() const;

 private:
  /// Waits for the animation frame in which a frame due at `due_ms` starts; returns its time.
  double wait_until_due(double due_ms);
  /// Stands still while the page is hidden: the sound suspended, the time counting for nothing.
  void wait_while_hidden();
  std::int64_t monotonic_us(double ms) const;
  std::int64_t game_clock_us(Game& game, std::int64_t monotonic_us);

  WebCanvas& canvas_;
  GlesRenderer& renderer_;
  OpenAlAudio& audio_;
  HouseAds& ads_;
  WebInput& input_;
  DisplaySize& display_;
  double started_ms_;
  double last_frame_ms_;
  double last_animation_ms_;
  double animation_period_ms_ = 1000.0 / 60;  // measured between animation frames
  MusicClock clock_;
  std::int64_t last_clock_us_ = 0;
  std::optional<std::int64_t> last_music_us_;
  std::vector<std::int64_t> work_us_;
};

}  // namespace trastes
