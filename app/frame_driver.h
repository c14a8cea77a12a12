#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "platform/display.h"

namespace trastes {

class Game;

/// Runs the game's frames on one backend's clock, for the script runner.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;

  /// The length of the next frame at `frame_rate` frames per second, when nothing forces it.
  virtual std::int64_t next_elapsed_us(int frame_rate) = 0;
  /// Adds to a frame's input what depends on how long the frame really lasts, once the driver
  /// knows it: autoplay aims at where the notes will be after that frame's move.
  using LateInput = std::function<void(InputFrame& input, std::int64_t elapsed_us)>;
  /// Runs one frame of `elapsed_us` (the real clock's length, on a real device); `forced` when
  /// the script fixed its length; `late`, if any, completes the input.
  virtual FrameOutcome run(Game& game, const InputFrame& input, std::int64_t elapsed_us,
                           bool forced, const LateInput& late) = 0;
  /// Time of the clock the frames run on, microseconds since the start.
  virtual std::int64_t now_us() const = 0;
  /// The last frame's draw calls as a JSON array, or "[]" where they are not recorded.
  virtual std::string draws_json() const = 0;
  /// Pauses the game as when the window loses focus, for `seconds` of the clock: no frame runs,
  /// the audio pauses, and the time counts for nothing once the game resumes.
  virtual void pause(double seconds) = 0;
  /// Saves the last frame as a PNG; false with a reason on standard error where it cannot.
  virtual bool screenshot(const std::string& file) = 0;
  /// Makes the display `size` pixels from the next frame on; the reason where it cannot.
  virtual std::optional<std::string> resize_display(DisplaySize size) = 0;
};

}  // namespace trastes
