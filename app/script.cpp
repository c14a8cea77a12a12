#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/input.h"

namespace trastes {
namespace {

using Kind = ScriptCommand::Kind;

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<double> number(std::string_view word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

struct Signature {
  const char* name;
  Kind kind;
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

class LineParser {
 public:
  LineParser(int line, std::vector<std::string_view> words) : line_(line), words_(words) {}

  std::variant<ScriptCommand, ScriptError> parse(const std::vector<std::string>& screens) {
    const auto* sig = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const Signature& s) { return words_[0] == s.name; });
    if (sig == std::end(kCommands)) return fail("unknown command '" + std::string(words_[0]) + "'");
    const int args = static_cast<int>(words_.size()) - 1;
    if (args < sig->min_args || args > sig->max_args) {
      std::ostringstream reason;
      reason << sig->name << " takes " << sig->min_args;
      if (sig->max_args != sig->min_args) reason << " to " << sig->max_args;
      reason << " argument" << (sig->max_args == 1 ? "" : "s") << ", got " << args;
      return fail(reason.str());
    }
    ScriptCommand c;
    c.kind = sig->kind;
    c.line = line_;
    switch (sig->kind) {
      case Kind::kFrames:
        if (!whole(1, 0, c.a)) return error_;
        break;
      case Kind::kSeconds:
      case Kind::kPause:
        if (!real(1, 0, c.a)) return error_;
        break;
      case Kind::kUntil:
        c.text = std::string(words_[1]);
        if (std::find(screens.begin(), screens.end(), c.text) == screens.end()) {
          return fail("no screen named '" + c.text + "'");
        }
        c.b = 20000;
        if (args == 2 && !whole(2, 1, c.b)) return error_;
        break;
      case Kind::kFrameMs:
        c.b = 1;
        if (!real(1, 0, c.a) || c.a <= 0) return fail("frame-ms needs a length above 0 ms");
        if (args == 2 && !whole(2, 1, c.b)) return error_;
        break;
      case Kind::kTouch:
      case Kind::kTap:
      case Kind::kScreenTap:
        if (!device(c.a) || !real(2, -1e9, c.b) || !real(3, -1e9, c.c)) return error_;
        break;
      case Kind::kLift:
        if (!device(c.a)) return error_;
        break;
      case Kind::kSelect:
        if (!whole(1, 1, c.a) || c.a > 10) return fail("select takes a song number from 1 to 10");
        break;
      case Kind::kDisplay:
        if (!whole(1, 1, c.a) || !whole(2, 1, c.b)) return error_;
        break;
      case Kind::kAutoplay:
        if (words_[1] != "on" && words_[1] != "off") return fail("autoplay takes 'on' or 'off'");
        c.on = words_[1] == "on";
        break;
      case Kind::kScreenshot:
        c.text = std::string(words_[1]);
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
  ScriptError fail(std::string reason) {
    error_ = {line_, std::move(reason)};
    return error_;
  }
  bool real(std::size_t i, double min, double& out) {
    const auto v = number(words_[i]);
    if (!v) {
      fail("'" + std::string(words_[i]) + "' is not a number");
      return false;
    }
    if (*v < min) {
      fail("'" + std::string(words_[i]) + "' is too small");
      return false;
    }
    out = *v;
    return true;
  }
  bool whole(std::size_t i, double min, double& out) {
    if (!real(i, min, out)) return false;
    if (out != std::floor(out) || out > 1e9) {
      fail("'" + std::string(words_[i]) + "' is not a whole number");
      return false;
    }
    return true;
  }
  bool device(double& out) {
    if (!whole(1, 0, out)) return false;
    if (out >= kTouchDevices) {
      fail("touch device must be 0 to " + std::to_string(kTouchDevices - 1));
      return false;
    }
    return true;
  }

  int line_;
  std::vector<std::string_view> words_;
  ScriptError error_;
};

}  // namespace

std::variant<std::vector<ScriptCommand>, ScriptError> parse_script(
    std::string_view text, const std::vector<std::string>& screens) {
  std::vector<ScriptCommand> commands;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++line_number;
    std::string_view line = text.substr(start, end - start);
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    if (line.find('\0') != std::string_view::npos) {
      return ScriptError{line_number, "the line holds a NUL byte; is this a text file?"};
    }
    const auto words = words_of(line);
    if (!words.empty()) {
      auto parsed = LineParser(line_number, words).parse(screens);
      if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
      commands.push_back(std::get<ScriptCommand>(std::move(parsed)));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return commands;
}

}  // namespace trastes
