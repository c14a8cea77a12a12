/*
 * Turns the text of a script into checked commands, or into one error with its line number.
 * parse_script goes over the lines twice, first to count those that hold a command, then to cut
 * off comments, split the rest into words and give each line to a LineParser of its own. That
 * looks the first word up in kCommands, checks the number of arguments and reads each numeric one
 * against a Range. The words are views into the caller's text, so whatever a command keeps is
 * copied into its ScriptText.
 */
#include "app/script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "platform/input.h"
#include "platform/real_text.h"

namespace trastes {

// Empty text is held as a null pointer, so a command without text, and each copy of it, allocates
// nothing.
ScriptText::ScriptText(std::string_view text)
    : text_(text.empty() ? nullptr : std::make_unique<const std::string>(text)) {}

// A unique_ptr cannot be copied, so a fresh copy is built and then moved in. If building it
// throws, the old text is still in place.
ScriptText& ScriptText::operator=(const ScriptText& other) {
  if (this != &other) *this = ScriptText(other.str());
  return *this;
}

// text_ is null after default construction, after a move and for empty text. The static string
// gives those cases a reference that stays valid after the call.
const std::string& ScriptText::str() const {
  static const std::string empty;
  return text_ ? *text_ : empty;
}

std::ostream& operator<<(std::ostream& out, const ScriptText& t) { return out << t.str(); }

// A script of millions of lines is mostly its commands: each must stay this small for the
// parsed script to take no more than a few times the room of its file.
static_assert(sizeof(ScriptCommand) <= 5 * sizeof(double));

namespace {

using Kind = ScriptCommand::Kind;

// The values one numeric argument may take; anything outside refuses the script, so that no
// command can overflow the clock or run without end.
struct Range {
  const char* name;
  // Both bounds are themselves allowed.
  double min;
  double max;
  bool whole;
  // Follows the upper bound in the out-of-range message, so it brings its own leading space.
  const char* unit = "";
};

// Zero is accepted here and asks for no frames, whereas the frame limit of `until` starts at 1.
constexpr Range kFrameCount{"frames", 0, kMaxScriptFrames, true};
constexpr Range kSecondsRun{"seconds", 0, kMaxScriptSeconds, false};
constexpr Range kPauseSeconds{"pause", 0, kMaxScriptSeconds, false, " seconds"};
constexpr Range kUntilLimit{"until's frame limit", 1, kMaxScriptFrames, true};
constexpr Range kFrameLength{"frame-ms", 0, kMaxScriptFrameMs, false, " ms"};
constexpr Range kForcedFrames{"frame-ms's frame count", 1, kMaxScriptFrames, true};
constexpr Range kDevice{"touch device", 0, kTouchDevices - 1, true};
constexpr Range kCoordinate{"a touch's coordinate", -kMaxScriptCoordinate, kMaxScriptCoordinate,
                            false};
constexpr Range kWidth{"display width", 1, kMaxScriptDisplayPx, true, " pixels"};
constexpr Range kHeight{"display height", 1, kMaxScriptDisplayPx, true, " pixels"};
constexpr Range kSong{"select's song", 1, 10, true};

// A carriage return counts as blank, so lines ending in CRLF give the same words as lines ending
// in LF.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line without its comment.
std::string_view code_of(std::string_view line) {
  // The first `#` cuts the line even inside a word, as there is no quoting: `screenshot a#b.png`
  // names the file `a`.
  const auto hash = line.find('#');
  return hash == std::string_view::npos ? line : line.substr(0, hash);
}

// Must agree with words_of on what is blank, since the count it feeds decides how much room
// parse_script reserves.
bool holds_command(std::string_view line) {
  const std::string_view code = code_of(line);
  return std::any_of(code.begin(), code.end(), [](char c) { return !blank(c); });
}

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    // Trailing blanks lead to one last round that finds no word. There `start` equals `i`, and the
    // check keeps an empty word out of the list.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The bounds of the ranges are whole numbers, so the cast loses nothing, and the message says
// 16384 where a double would print as 16384.000000.
std::string integer_text(double v) { return std::to_string(static_cast<long long>(v)); }

struct Signature {
  const char* name;
  Kind kind;
  // Both counts leave out the command's own name.
  int min_args;
  int max_args;
};

constexpr Signature kCommands[] = {
    {"frames", Kind::kFrames, 1, 1},
    {"seconds", Kind::kSeconds, 1, 1},
    {"until", Kind::kUntil, 1, 2},
    {"frame-ms", Kind::kFrameMs, 1, 2},
    {"touch", Kind::kTouch, 3, 3},
    {"lift", Kind::kLift, 1, 1},
    {"tap", Kind::kTap, 3, 3},
    {"display", Kind::kDisplay, 2, 2},
    {"screen-tap", Kind::kScreenTap, 3, 3},
    {"back", Kind::kBack, 0, 0},
    {"autoplay", Kind::kAutoplay, 1, 1},
    {"state", Kind::kState, 0, 0},
    {"draws", Kind::kDraws, 0, 0},
    {"screenshot", Kind::kScreenshot, 1, 1},
    {"quit", Kind::kQuit, 0, 0},
    {"select", Kind::kSelect, 1, 1},
    {"store", Kind::kStore, 0, 0},
    {"pause", Kind::kPause, 1, 1},
};

// Parses a single line. `words` must hold at least one word, because parse reads the first without
// checking; parse_script skips lines that have none.
class LineParser {
 public:
  LineParser(int line, std::vector<std::string_view> words)
      : line_(line), words_(std::move(words)) {}

  // Checks the name, then the number of arguments, then their values, so the cases below may index
  // words_ up to min_args freely and must look at `args` before reading an optional one.
  std::variant<ScriptCommand, ScriptError> parse(const std::vector<std::string>& screens) {
    const auto* sig = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const Signature& s) { return words_[0] == s.name; });
    if (sig == std::end(kCommands)) return fail("unknown command '" + std::string(words_[0]) + "'");
    const int args = static_cast<int>(words_.size()) - 1;
    if (args < sig->min_args || args > sig->max_args) {
      std::ostringstream reason;
      reason << sig->name << " takes " << sig->min_args;
      if (sig->max_args != sig->min_args) reason << " to " << sig->max_args;
      // The plural follows the largest count: `tap 0 5` gives "tap takes 3 arguments, got 2", and
      // a bare `until` gives "until takes 1 to 2 arguments, got 0".
      reason << " argument" << (sig->max_args == 1 ? "" : "s") << ", got " << args;
      return fail(reason.str());
    }
    ScriptCommand c;
    c.kind = sig->kind;
    c.line = line_;
    switch (sig->kind) {
      case Kind::kFrames:
        if (!number(1, kFrameCount, c.a)) return error_;
        break;
      case Kind::kSeconds:
        if (!number(1, kSecondsRun, c.a)) return error_;
        break;
      case Kind::kPause:
        if (!number(1, kPauseSeconds, c.a)) return error_;
        break;
      case Kind::kUntil:
        if (std::find(screens.begin(), screens.end(), words_[1]) == screens.end()) {
          return fail("no screen named '" + std::string(words_[1]) + "'");
        }
        c.text = ScriptText(words_[1]);
        // The limit in frames when the script gives none; number() overwrites it only with a valid
        // value.
        c.b = 20000;
        if (args == 2 && !number(2, kUntilLimit, c.b)) return error_;
        break;
      case Kind::kFrameMs:
        // Without a count, a single frame is forced.
        c.b = 1;
        if (!number(1, kFrameLength, c.a)) return error_;
        if (args == 2 && !number(2, kForcedFrames, c.b)) return error_;
        break;
      case Kind::kTouch:
      case Kind::kTap:
      case Kind::kScreenTap:
        // Reading stops at the first bad argument, so error_ describes the leftmost one.
        if (!number(1, kDevice, c.a) || !number(2, kCoordinate, c.b) ||
            !number(3, kCoordinate, c.c)) {
          return error_;
        }
        break;
      case Kind::kLift:
        if (!number(1, kDevice, c.a)) return error_;
        break;
      case Kind::kSelect:
        // This message replaces the one number() has just left in error_.
        if (!number(1, kSong, c.a)) return fail("select takes a song number from 1 to 10");
        break;
      case Kind::kDisplay:
        if (!number(1, kWidth, c.a) || !number(2, kHeight, c.b)) return error_;
        break;
      case Kind::kAutoplay:
        if (words_[1] != "on" && words_[1] != "off") return fail("autoplay takes 'on' or 'off'");
        c.on = words_[1] == "on";
        break;
      case Kind::kScreenshot:
        c.text = ScriptText(words_[1]);
        break;
      case Kind::kBack:
      case Kind::kState:
      case Kind::kDraws:
      case Kind::kQuit:
      case Kind::kStore:
        break;
    }
    return c;
  }

 private:
  // Keeps the error as well as returning it, so number() can answer with a bool and its callers
  // return error_.
  ScriptError fail(std::string reason) {
    error_ = {line_, std::move(reason)};
    return error_;
  }

  // Reads word `i` as a number of `range`; false, with the reason in error_, if it is not one.
  bool number(std::size_t i, const Range& range, double& out) {
    // Word 0 is the command's name, so `i` is also the argument's position counted from 1.
    const std::string_view word = words_[i];
    const char* const last = word.data() + word.size();
    double value = 0;
    const auto [end, error] = real_from_chars(word.data(), last, value);
    const bool overflow = error == std::errc::result_out_of_range;
    // The whole word must be used up, so `12x` is refused. Overflow is let through to get the
    // range message below, and NaN is caught here because each comparison with it is false and it
    // would pass as in range.
    if (end != last || (error != std::errc() && !overflow) || std::isnan(value)) {
      fail("'" + std::string(word) + "' is not a number");
      return false;
    }
    if (overflow || value < range.min || value > range.max) {
      fail("'" + std::string(word) + "' is out of range: " + range.name + " must be " +
           integer_text(range.min) + " to " + integer_text(range.max) + range.unit);
      return false;
    }
    if (range.whole && value != std::floor(value)) {
      fail("'" + std::string(word) + "' is not a whole number");
      return false;
    }
    out = value;
    return true;
  }

  int line_;
  std::vector<std::string_view> words_;
  ScriptError error_;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Calls `each(number, line)` for each line of `text`, numbered from 1, until it returns false.
template <typename Each>
void for_each_line(std::string_view text, Each each) {
  std::size_t start = 0;
  for (int number = 1;; ++number) {
    // The last line has no newline to find, so its end is the end of the text. Empty text still
    // gives one empty line, and text ending in a newline gives an empty line after it.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (!each(number, text.substr(start, end - start)) || end == text.size()) return;
    start = end + 1;
  }
}

}  // namespace

std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(
    std::string_view text, const std::vector<std::string>& screens) {
  // Left in place, the mark would join the first word, and a script starting with `frames` would
  // fail as an unknown command.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  // Counted first, so that the commands take exactly the room they need: a long script is
  // most of what the run holds in memory.
  std::size_t count = 0;
  std::optional<ScriptError> error;
  for_each_line(text, [&](int number, std::string_view line) {
    // Stops before the loop's ++number could overflow an int. The second pass needs no such check,
    // as it runs only when this one got through.
    if (number == INT_MAX) {
      error = ScriptError{number, "the script has too many lines"};
      return false;
    }
    if (holds_command(line)) ++count;
    return true;
  });
  if (error) return *error;

  std::vector<ScriptCommand> commands;
  commands.reserve(count);
  for_each_line(text, [&](int number, std::string_view line) {
    line = code_of(line);
    // Looked for after the comment is cut off, so a NUL byte inside a comment is accepted.
    if (line.find('\0') != std::string_view::npos) {
      error = ScriptError{number, "the line holds a NUL byte; is this a text file?"};
      return false;
    }
    auto words = words_of(line);
    if (words.empty()) return true;
    auto parsed = LineParser(number, std::move(words)).parse(screens);
    if (auto* e = std::get_if<ScriptError>(&parsed)) {
      error = std::move(*e);
      return false;
    }
    commands.push_back(std::get<ScriptCommand>(std::move(parsed)));
    return true;
  });
  if (error) return *error;
  return commands;
}

}  // namespace trastes
