/*
 * Carries out a parsed script for a caller that owns the frame loop. resume executes commands
 * until one has to wait, then says whether to run frames, pause or end. For each frame the caller
 * can ask forced_frame_us for a set length, takes the input from frame_input and reports to
 * frame_done, which returns true when resume should be called again. Input commands gather in
 * next_ between frames, and waiting_ holds what the current wait is for. finish writes the closing
 * event.
 */
#include "app/script_source.h"

#include <cmath>
#include <iostream>

#include "app/draws_json.h"
#include "engine/json.h"
#include "game/autoplay.h"
#include "game/game.h"
#include "game/state_json.h"
#include "store/ini_document.h"

namespace trastes {

using Kind = ScriptCommand::Kind;
using WaitKind = ScriptSource::Wait::Kind;

namespace {

// The store's sections as a JSON object of objects; values that read as numbers are numbers.
std::string store_json(const std::map<std::string, std::map<std::string, std::string>>& sections) {
  std::string out = "{";
  // Both levels are ordered maps, so the same store gives the same text each time.
  for (const auto& [section, keys] : sections) {
    if (out.size() > 1) out += ',';
    append_json_string(out, section);
    out += ":{";
    bool first = true;
    for (const auto& [key, value] : keys) {
      if (!first) out += ',';
      first = false;
      append_json_string(out, key);
      out += ':';
      if (const auto number = IniDocument::parse_real(value)) {
        append_json_number(out, *number);
      } else {
        append_json_string(out, value);
      }
    }
    out += '}';
  }
  return out + "}";
}

// A scripted finger lifts where it last was, as a real one does.
TouchChange lift(int device) {
  return {device, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition};
}

}  // namespace

ScriptSource::ScriptSource(std::vector<ScriptCommand> commands, Game& game, EventLog& events,
                           ScriptHost& host)
    : commands_(std::move(commands)), game_(game), events_(events), host_(host) {
  // The listener holds a pointer to this object, which therefore must stay at one address while it
  // is set.
  game_.set_screen_listener([this](const std::string& screen) { entered_.push_back(screen); });
}

// Without this the game would call into a destroyed object at its next change of screen.
ScriptSource::~ScriptSource() { game_.set_screen_listener({}); }

void ScriptSource::touch_down(int device, double x, double y, TouchSpace space) {
  next_.touches.push_back({device, TouchChange::Kind::kDown, x, y, space});
}

// Only looks at the count, which frame_input lowers, so ask before taking the input. After
// `frame-ms 50 1` this gives 50000; once frame_input has run it gives nothing, and the caller
// chooses the length.
std::optional<std::int64_t> ScriptSource::forced_frame_us() const {
  if (forced_frames_ <= 0) return std::nullopt;
  return std::llround(forced_ms_ * 1000);
}

// Call once for each frame: it uses up one forced frame, the gathered input and the pending lifts.
// `elapsed_us` must be the length the frame will really have, because perfect play aims with it.
InputFrame ScriptSource::frame_input(std::int64_t elapsed_us) {
  if (forced_frames_ > 0) --forced_frames_;
  InputFrame input = std::move(next_);
  next_ = {};
  // These go into the input of the frame after this one, so a tapped finger stays down for exactly
  // one frame.
  for (const int device : lift_after_next_) next_.touches.push_back(lift(device));
  lift_after_next_.clear();
  if (!autoplay_) return input;
  // Lifts come ahead of the new presses, so a device pressed in two frames running is released in
  // between.
  for (const int device : autoplay_down_) input.touches.push_back(lift(device));
  autoplay_down_.clear();
  const auto points = autoplay_points(game_, elapsed_us);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int device = static_cast<int>(i);
    input.touches.push_back(
        {device, TouchChange::Kind::kDown, points[i].x, points[i].y, TouchSpace::kScenePlane});
    autoplay_down_.push_back(device);
  }
  return input;
}

// Says whether the current wait is over, without changing it. With nothing to wait for it is over.
bool ScriptSource::waited(std::int64_t now_us) const {
  switch (waiting_.kind) {
    case Waiting::Kind::kNothing:
      return true;
    case Waiting::Kind::kFrames:
      return waiting_.frames <= 0;
    case Waiting::Kind::kSeconds:
      return now_us >= waiting_.until_us;
    case Waiting::Kind::kUntil:
      for (const auto& s : entered_) {
        if (s == waiting_.screen) return true;
      }
      return false;
  }
  return true;
}

bool ScriptSource::frame_done(std::int64_t now_us) {
  // The same counter serves two ways: `frames` counts down what is left, and `until` counts up
  // what has been spent against its limit.
  if (waiting_.kind == Waiting::Kind::kFrames) --waiting_.frames;
  if (waiting_.kind == Waiting::Kind::kUntil) ++waiting_.frames;
  // Comes before the limit check, so a screen entered in the very last allowed frame is a success.
  // Clearing waiting_ leaves nothing pending for the next command.
  if (waited(now_us)) {
    waiting_ = {};
    return true;
  }
  // The count already includes the frame just done: with a limit of 2, the second frame without
  // the screen fails.
  if (waiting_.kind == Waiting::Kind::kUntil && waiting_.frames >= waiting_.max) {
    std::cerr << "trastes: script line " << waiting_.line << ": " << waiting_.screen
              << " was not entered within " << waiting_.max << " frames\n";
    // The failure is kept for resume to report. Returning true ends the wait, so the caller gets
    // to it by the usual path.
    failed_ = RunEnd::kError;
    return true;
  }
  return false;
}

ScriptSource::Wait ScriptSource::resume(std::int64_t now_us) {
  // A failed wait ends the script for good: the remaining commands are not executed, however often
  // this is called.
  if (failed_) return {WaitKind::kEnd, 0, *failed_};
  while (next_command_ < commands_.size()) {
    // The index moves on before the command is executed, so the next call starts after the command
    // that caused the wait.
    if (const auto wait = execute(commands_[next_command_++], now_us)) return *wait;
  }
  return {WaitKind::kEnd, 0, RunEnd::kScript};
}

// Gives nothing when the script can go straight on, else what the caller must do first. `frames`
// and `seconds` leave the switch by break to share the check at the end, so `frames 0` goes on
// without running a frame.
std::optional<ScriptSource::Wait> ScriptSource::execute(const ScriptCommand& c,
                                                        std::int64_t now_us) {
  const Wait frames{WaitKind::kFrames};
  const Wait error{WaitKind::kEnd, 0, RunEnd::kError};
  switch (c.kind) {
    case Kind::kFrames:
      waiting_ = {};
      waiting_.kind = Waiting::Kind::kFrames;
      waiting_.frames = static_cast<std::int64_t>(c.a);
      break;
    case Kind::kSeconds:
      waiting_ = {};
      waiting_.kind = Waiting::Kind::kSeconds;
      // Counted from the time given to resume, so frame_done must be given times of the same
      // clock.
      waiting_.until_us = now_us + std::llround(c.a * 1e6);
      break;
    case Kind::kUntil:
      // Forgets screens entered earlier, so the wait is for a new entry even if the game already
      // shows that screen.
      entered_.clear();
      waiting_ = {};
      waiting_.kind = Waiting::Kind::kUntil;
      waiting_.max = static_cast<std::int64_t>(c.b);
      waiting_.screen = c.text;
      // Kept because the limit is reached in frame_done, where the command is no longer at hand
      // for the message.
      waiting_.line = c.line;
      // An `until` allowed no frames fails at once, as the screen cannot have been entered.
      if (waiting_.max <= 0) {
        std::cerr << "trastes: script line " << c.line << ": " << c.text
                  << " was not entered within " << waiting_.max << " frames\n";
        return error;
      }
      return frames;
    case Kind::kFrameMs:
      forced_ms_ = c.a;
      forced_frames_ = static_cast<std::int64_t>(c.b);
      return std::nullopt;
    case Kind::kTouch:
      touch_down(static_cast<int>(c.a), c.b, c.c, TouchSpace::kScenePlane);
      return std::nullopt;
    case Kind::kLift:
      next_.touches.push_back(lift(static_cast<int>(c.a)));
      return std::nullopt;
    case Kind::kTap:
    case Kind::kScreenTap:
      // Takes no frame, so taps on devices 0 and 1 written one after the other go down together in
      // the coming frame.
      touch_down(static_cast<int>(c.a), c.b, c.c,
                 c.kind == Kind::kTap ? TouchSpace::kScenePlane : TouchSpace::kDisplayPixels);
      lift_after_next_.push_back(static_cast<int>(c.a));
      return std::nullopt;
    case Kind::kDisplay:
      if (const auto refused =
              host_.resize_display({static_cast<int>(c.a), static_cast<int>(c.b)})) {
        std::cerr << "trastes: script line " << c.line << ": display " << c.a << " " << c.b << ": "
                  << *refused << "\n";
        return error;
      }
      return std::nullopt;
    case Kind::kBack:
      next_.back_key = true;
      return std::nullopt;
    case Kind::kAutoplay:
      autoplay_ = c.on;
      // Perfect play's fingers leave the glass with it, or one would stay down on a button.
      if (!autoplay_) {
        // They are queued here because frame_input returns before its own lifting once autoplay is
        // off.
        for (const int device : autoplay_down_) next_.touches.push_back(lift(device));
        autoplay_down_.clear();
      }
      return std::nullopt;
    case Kind::kState: {
      JsonObject event = events_.begin("state");
      add_state_fields(game_, event);
      events_.emit(event);
      return std::nullopt;
    }
    case Kind::kDraws:
      // The colour the last frame was cleared to, then what was drawn over it.
      events_.emit(events_.begin("draws")
                       .raw("background", rgb_json(game_.runtime().background()))
                       .raw("commands", host_.draws_json()));
      return std::nullopt;
    case Kind::kScreenshot:
      if (host_.screenshot(c.text)) return std::nullopt;
      return error;
    case Kind::kQuit:
      return Wait{WaitKind::kEnd, 0, RunEnd::kQuit};
    case Kind::kSelect: {
      const auto centre = game_.song_tile(static_cast<int>(c.a));
      if (!centre) {
        std::cerr << "trastes: script line " << c.line << ": the tile of song " << c.a
                  << " is not on the screen " << game_.runtime().screen() << "\n";
        return error;
      }
      // Presses device 0 where the tile is now; the caller's next two frames carry the press and
      // the lift.
      touch_down(0, centre->x, centre->y, TouchSpace::kScenePlane);
      lift_after_next_.push_back(0);
      return std::nullopt;
    }
    case Kind::kPause:
      // The pause is left to the caller and waiting_ stays as it is: 0.5 seconds is handed over as
      // 500000 microseconds.
      return Wait{WaitKind::kPause, std::llround(c.a * 1e6)};
    case Kind::kStore:
      events_.emit(events_.begin("store").raw("sections", store_json(game_.store().sections())));
      return std::nullopt;
  }
  // frames and seconds: wait only where what they ask has not come already.
  if (waited(now_us)) {
    waiting_ = {};
    return std::nullopt;
  }
  return frames;
}

// The caller passes the reason, since the end of the game is something it learns from running
// frames: execute itself ends only with quit or error.
void ScriptSource::finish(RunEnd end) {
  const char* reason = end == RunEnd::kQuit        ? "quit"
                       : end == RunEnd::kGameEnded ? "game_ended"
                       : end == RunEnd::kError     ? "error"
                                                   : "script";
  events_.set_frame(game_.runtime().frame());
  events_.emit(events_.begin("end").field("reason", reason));
}

}  // namespace trastes
