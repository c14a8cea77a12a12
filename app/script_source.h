#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/host_input.h"
#include "app/script.h"
#include "engine/event_log.h"

namespace trastes {

class Game;

/// What a script's commands ask of the host they run on.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  /// The last frame's draw calls as a JSON array, or "[]" where they are not recorded.
  virtual std::string draws_json() = 0;
  /// Saves the last frame as a PNG; false with a reason on standard error where it cannot.
  virtual bool screenshot(const std::string& file) = 0;
  /// Makes the display `size` pixels from the next frame on; the reason where it cannot.
  virtual std::optional<std::string> resize_display(DisplaySize size) = 0;
};

/// A parsed script as the input of a run. It never waits itself: the session asks it between
/// frames to carry out its commands up to the next one that needs time (`frames`, `seconds`,
/// `until`, `pause`), feeds each frame the touches the commands asked for, and tells it when a
/// frame has run. Commands that print write their events at once.
class ScriptSource {
 public:
  ScriptSource(std::vector<ScriptCommand> commands, Game& game, EventLog& events, ScriptHost& host);
  ~ScriptSource();
  ScriptSource(const ScriptSource&) = delete;
  ScriptSource& operator=(const ScriptSource&) = delete;

  /// What the script needs before its next command.
  struct Wait {
    enum class Kind { kFrames, kPause, kEnd };
    Kind kind = Kind::kFrames;
    std::int64_t pause_us = 0;     ///< kPause: how long the game stands still
    RunEnd end = RunEnd::kScript;  ///< kEnd: why the run ends
  };
  /// Carries out commands from where the script stands, `now_us` being the time of the clock
  /// the frames run on, up to the first that needs frames or a pause, or to the end.
  Wait resume(std::int64_t now_us);

  /// How long the next frame lasts where the script fixes it (`frame-ms`).
  std::optional<std::int64_t> forced_frame_us() const;
  /// The script's input for the frame about to run, which stands for `elapsed_us`: perfect play
  /// aims at where the notes will be after that frame's move.
  InputFrame frame_input(std::int64_t elapsed_us);
  /// A frame ran and ended at `now_us`; true when what the script waited for has come.
  bool frame_done(std::int64_t now_us);

  /// Writes the `end` event.
  void finish(RunEnd end);

 private:
  struct Waiting {
    enum class Kind { kNothing, kFrames, kSeconds, kUntil };
    Kind kind = Kind::kNothing;
    std::int64_t frames = 0;    // kFrames: left to run; kUntil: run so far
    std::int64_t max = 0;       // kUntil: frames allowed
    std::int64_t until_us = 0;  // kSeconds
    std::string screen;         // kUntil
    int line = 0;
  };
  /// Carries out one command; a wait when the script must stop here.
  std::optional<Wait> execute(const ScriptCommand& command, std::int64_t now_us);
  /// Whether what the script waits for has come, at `now_us`.
  bool waited(std::int64_t now_us) const;
  void touch_down(int device, double x, double y, TouchSpace space);

  std::vector<ScriptCommand> commands_;
  std::size_t next_command_ = 0;
  Game& game_;
  EventLog& events_;
  ScriptHost& host_;
  Waiting waiting_;
  std::optional<RunEnd> failed_;      // an `until` that never came
  InputFrame next_;                   // input of the coming frame
  std::vector<int> lift_after_next_;  // taps: devices lifted one frame after going down
  std::vector<int> autoplay_down_;    // devices autoplay pressed in the last frame
  bool autoplay_ = false;
  double forced_ms_ = 0;
  std::int64_t forced_frames_ = 0;
  std::vector<std::string> entered_;  // screens entered since the wait began
};

}  // namespace trastes
