#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trastes {

/// The text of a command: a screen name or a file name. Few commands carry one, so it lives apart
/// and costs the others one pointer; a script of millions of lines stays compact in memory.
class ScriptText {
 public:
  ScriptText() = default;
  explicit ScriptText(std::string_view text);
  ScriptText(const ScriptText& other) : ScriptText(other.str()) {}
  ScriptText& operator=(const ScriptText& other);
  ScriptText(ScriptText&&) noexcept = default;
  ScriptText& operator=(ScriptText&&) noexcept = default;
  ~ScriptText() = default;

  const std::string& str() const;
  // Implicit, so that a command's text serves wherever the game wants a name or a file name.
  operator const std::string&() const { return str(); }

  friend bool operator==(const ScriptText& t, const std::string& s) { return t.str() == s; }
  friend std::ostream& operator<<(std::ostream& out, const ScriptText& t);

 private:
  std::unique_ptr<const std::string> text_;
};

/// One command of a script file.
struct ScriptCommand {
  enum class Kind : std::uint8_t {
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
  bool on = false;  ///< autoplay on or off
  int line = 0;     ///< line number in the file, from 1
  double a = 0;     ///< first number: frames, seconds, milliseconds, device, width
  double b = 0;     ///< second number: count, x, height
  double c = 0;     ///< third number: y
  ScriptText text;  ///< screen name or file name
};

/// A script that cannot run: where and why.
struct ScriptError {
  int line = 0;
  std::string reason;
};

/// The largest number a frame count (`frames`, the limit of `until`, the count of `frame-ms`)
/// may be.
inline constexpr double kMaxScriptFrames = 10'000'000;
/// The longest stretch of the clock one `seconds` or `pause` may ask for, in seconds.
inline constexpr double kMaxScriptSeconds = 100'000;
/// The longest frame `frame-ms` may force, in milliseconds.
inline constexpr double kMaxScriptFrameMs = 100'000;
/// The largest display `display` may set, in pixels each way.
inline constexpr double kMaxScriptDisplayPx = 16'384;
/// How far from the origin a scripted touch may go down, either way on each axis.
inline constexpr double kMaxScriptCoordinate = 1'000'000'000;

/// Parses a script: one command a line, `#` starts a comment; a UTF-8 byte order mark at the
/// start is skipped. `screens` are the names `until` accepts. Every line is checked before
/// anything runs: a number outside its command's range refuses the script.
std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(
    std::string_view text, const std::vector<std::string>& screens);

}  // namespace trastes
