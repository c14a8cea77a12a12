#pragma once

#include <chrono>

#include "app/frame_driver.h"
#include "platform/display.h"

namespace trastes {

class GlesRenderer;
class OpenAlAudio;
class SdlInput;
class SdlWindow;

/// Frames in the real window on the monotonic clock: each frame waits for its start at the
/// screen's frame rate, takes the player's input with the script's, and is shown.
class RealtimeDriver final : public FrameDriver {
 public:
  RealtimeDriver(SdlWindow& window, GlesRenderer& renderer, OpenAlAudio& audio, SdlInput& input,
                 DisplaySize& display);

  std::int64_t next_elapsed_us(int frame_rate) override;
  FrameOutcome run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us,
                   bool forced) override;
  std::int64_t now_us() const override;
  std::string draws_json() const override { return "[]"; }
  bool screenshot(const std::string& file) override;
  void pause(double seconds) override;

 private:
  using Clock = std::chrono::steady_clock;
  SdlWindow& window_;
  GlesRenderer& renderer_;
  OpenAlAudio& audio_;
  SdlInput& input_;
  DisplaySize& display_;
  Clock::time_point started_;
  Clock::time_point last_frame_;
};

}  // namespace trastes
