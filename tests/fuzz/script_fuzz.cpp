// Feeds arbitrary bytes to the game's script parser: whatever a script file holds, the parser
// must not crash, must refuse with a line that exists, and must never let a number through
// outside its command's range (the runner trusts those ranges to keep the clock sane).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/script.h"
#include "platform/input.h"

namespace {

using trastes::ScriptCommand;
using Kind = ScriptCommand::Kind;

// A failed check aborts, which libFuzzer treats as a crash and keeps the input for. Unlike assert,
// it still works in builds that define NDEBUG.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "script_fuzz: %s\n", what);
    std::abort();
  }
}

// Both ends belong to the range. NaN and the infinities fail at isfinite, and with `whole` set a
// value such as 3.5 fails even between its limits.
bool within(double v, double min, double max, bool whole) {
  return std::isfinite(v) && v >= min && v <= max && (!whole || v == std::floor(v));
}

void check_numbers(const ScriptCommand& c) {
  using namespace trastes;
  // Devices count from 0, so kTouchDevices itself is already out of range.
  const auto device_ok = [&] { return within(c.a, 0, kTouchDevices - 1, true); };
  const auto point_ok = [&] {
    return within(c.b, -kMaxScriptCoordinate, kMaxScriptCoordinate, false) &&
           within(c.c, -kMaxScriptCoordinate, kMaxScriptCoordinate, false);
  };
  switch (c.kind) {
    case Kind::kFrames:
      check(within(c.a, 0, kMaxScriptFrames, true), "frames out of range");
      break;
    case Kind::kSeconds:
    case Kind::kPause:
      check(within(c.a, 0, kMaxScriptSeconds, false), "seconds out of range");
      break;
    case Kind::kUntil:
      // For this kind the limit is in `b` and the screen's name in the text. A limit of 0 is
      // refused, while a plain wait of 0 frames passes.
      check(within(c.b, 1, kMaxScriptFrames, true), "until's limit out of range");
      check(!c.text.str().empty(), "until without a screen");
      break;
    case Kind::kFrameMs:
      check(within(c.a, 0, kMaxScriptFrameMs, false), "frame-ms out of range");
      check(within(c.b, 1, kMaxScriptFrames, true), "frame-ms count out of range");
      break;
    case Kind::kTouch:
    case Kind::kTap:
    case Kind::kScreenTap:
      check(device_ok() && point_ok(), "touch out of range");
      break;
    case Kind::kLift:
      check(device_ok(), "lift device out of range");
      break;
    case Kind::kDisplay:
      check(within(c.a, 1, kMaxScriptDisplayPx, true) && within(c.b, 1, kMaxScriptDisplayPx, true),
            "display out of range");
      break;
    case Kind::kSelect:
      check(within(c.a, 1, 10, true), "select out of range");
      break;
    case Kind::kScreenshot:
      check(!c.text.str().empty(), "screenshot without a file");
      break;
    // These kinds have no number or text checked here. They are listed without a default label so
    // that a compiler's switch warning can point out a new kind that has no case.
    case Kind::kBack:
    case Kind::kAutoplay:
    case Kind::kState:
    case Kind::kDraws:
    case Kind::kQuit:
    case Kind::kStore:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> screens = {"room1", "Menu2", "room3", "RoomResumen"};
  // One more than the newlines, so an empty text has one line and "a\nb\n" has three, the last of
  // them empty.
  const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));

  const auto parsed = trastes::parse_script(text, screens);
  if (const auto* error = std::get_if<trastes::ScriptError>(&parsed)) {
    // A refusal ends the run here, since the variant then holds no commands for std::get to take.
    check(error->line >= 1 && error->line <= lines, "refused at a line that is not there");
    check(!error->reason.empty(), "refused without a reason");
    return 0;
  }
  const auto& commands = std::get<std::vector<ScriptCommand>>(parsed);
  // The parsed vector must be exactly as large as its contents, so a parser that leaves spare
  // capacity after growing it fails here.
  check(commands.capacity() == commands.size(), "room to spare");
  int previous = 0;
  for (const ScriptCommand& c : commands) {
    // Starting from 0 and rising strictly, this also proves that lines count from 1 and that no
    // line gives two commands.
    check(c.line > previous && c.line <= lines, "line numbers out of order");
    previous = c.line;
    check_numbers(c);
  }
  // A copy is a script of its own.
  const std::vector<ScriptCommand> copy = commands;
  // The texts are compared by content while both vectors are alive, so a text that copying dropped
  // or mixed up shows.
  for (std::size_t i = 0; i < copy.size(); ++i) {
    check(copy[i].text.str() == commands[i].text.str(), "a copy lost a text");
  }
  return 0;
}
