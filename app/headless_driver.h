#pragma once

#include "app/frame_driver.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/virtual_mixer.h"

namespace trastes {

/// Frames on a virtual clock that never waits: each frame lasts exactly its screen's frame
/// period (no rounding drift), or what the script forces.
class HeadlessDriver final : public FrameDriver {
 public:
  HeadlessDriver(RecordingRenderer& renderer, VirtualMixer& mixer, DisplaySize& display)
      : renderer_(renderer), mixer_(mixer), display_(display) {}

  std::int64_t next_elapsed_us(int frame_rate) override;
  FrameOutcome run(Game& game, const InputFrame& input, std::int64_t elapsed_us, bool forced,
                   const LateInput& late) override;
  std::int64_t now_us() const override { return now_us_; }
  std::string draws_json() const override { return trastes::draws_json(renderer_.commands()); }
  bool screenshot(const std::string& file) override;
  void pause(double seconds) override;
  std::optional<std::string> resize_display(DisplaySize size) override {
    display_ = size;
    return std::nullopt;
  }

 private:
  RecordingRenderer& renderer_;
  VirtualMixer& mixer_;
  DisplaySize& display_;
  std::int64_t now_us_ = 0;
  std::int64_t paused_us_ = 0;     // virtual time spent paused, which the sounds do not see
  int rate_ = 0;                   // frame rate the current run of periods uses
  std::int64_t rate_base_us_ = 0;  // when that run began
  std::int64_t rate_frames_ = 0;   // frames of that run so far
};

}  // namespace trastes
