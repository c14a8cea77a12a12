#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trastes {

/// One command of a script file.
struct ScriptCommand {
  enum class Kind {
    kFrames,
    kSeconds,
    kUntil,
    kFrameMs,
    kTouch,
    kLift,
    kTap,
    kDisplay,
    kScreenTap,
    kBack,
    kAutoplay,
    kState,
    kDraws,
    kScreenshot,
    kQuit,
    kSelect,
    kStore,
    kPause,
  };
  Kind kind = Kind::kFrames;
  int line = 0;      ///< line number in the file, from 1
  double a = 0;      ///< first number: frames, seconds, milliseconds, device, width
  double b = 0;      ///< second number: count, x, height
  double c = 0;      ///< third number: y
  std::string text;  ///< screen name or file name
  bool on = false;   ///< autoplay on or off
};

/// A script that cannot run: where and why.
struct ScriptError {
  int line = 0;
  std::string reason;
};

/// Parses a script: one command a line, `#` starts a comment. `screens` are the names `until`
/// accepts. Every line is checked before anything runs.
std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(
    std::string_view text, const std::vector<std::string>& screens);

}  // namespace trastes
