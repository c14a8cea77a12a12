#pragma once

#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/script.h"
#include "engine/event_log.h"

namespace trastes {

class Game;

/// Why a scripted run ended.
enum class RunEnd { kScript, kQuit, kGameEnded, kError };

/// Carries out a parsed script against a game: it turns commands into the input of frames, runs
/// them on the driver's clock and writes the events the commands ask for.
class ScriptRunner {
 public:
  ScriptRunner(Game& game, FrameDriver& driver, EventLog& events);

  /// Runs every command, then writes the `end` event. Errors go to standard error.
  RunEnd run(const std::vector<ScriptCommand>& commands);

 private:
  FrameOutcome frame();
  bool execute(const ScriptCommand& command, RunEnd& end);
  void touch_down(int device, double x, double y, TouchSpace space);

  Game& game_;
  FrameDriver& driver_;
  EventLog& events_;
  InputFrame next_;                   // input of the coming frame
  std::vector<int> lift_after_next_;  // taps: devices lifted one frame after going down
  std::vector<int> autoplay_down_;    // devices autoplay pressed in the last frame
  bool autoplay_ = false;
  double forced_ms_ = 0;
  std::int64_t forced_frames_ = 0;
  std::vector<std::string> entered_;  // screens entered during the last frames
};

}  // namespace trastes
