/*
 * Carries out a parsed script by driving the frames itself. run hands the commands in order to
 * execute; input commands only add to next_, while `frames`, `seconds` and `until` call frame()
 * until their condition holds. frame() gives next_ to the driver and starts a new one, so a touch
 * reaches the game only when a later command runs a frame. The screen listener set in the
 * constructor fills entered_, which is how `until` learns that a screen came up.
 */
#include "app/script_runner.h"

#include <cmath>
#include <iostream>

#include "engine/json.h"
#include "game/autoplay.h"
#include "game/game.h"
#include "game/state_json.h"
#include "songs/miniatura.h"
#include "store/ini_document.h"

namespace trastes {

using Kind = ScriptCommand::Kind;

namespace {

// Where the tile of `song` stands on the current screen, if it does.
std::optional<Point> tile_centre(const Game& game, int song) {
  // Tiles already marked as removed are passed over though they are still in the list, so `select`
  // cannot tap one that is on its way out.
  for (const auto& o : game.runtime().objects()) {
    const auto* tile = dynamic_cast<const SongTile*>(o.get());
    if (tile && !tile->removed() && tile->song == song) return Point{tile->x, tile->y};
  }
  return std::nullopt;
}

// The store's sections as a JSON object of objects; values that read as numbers are numbers.
std::string store_json(const std::map<std::string, std::map<std::string, std::string>>& sections) {
  std::string out = "{";
  for (const auto& [section, keys] : sections) {
    // Anything longer than the opening brace means a section is already written, so a comma is
    // due. The inner loop cannot tell this from the length and keeps a flag.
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
  // The zeros are only fillers, since kLastPosition asks for the place where the finger last was.
  return {device, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition};
}

}  // namespace

ScriptRunner::ScriptRunner(Game& game, FrameDriver& driver, EventLog& events)
    : game_(game), driver_(driver), events_(events) {
  game_.set_screen_listener([this](const std::string& screen) { entered_.push_back(screen); });
}

void ScriptRunner::touch_down(int device, double x, double y, TouchSpace space) {
  next_.touches.push_back({device, TouchChange::Kind::kDown, x, y, space});
}

// Runs one frame with the input gathered so far. A length set by `frame-ms` takes the place of the
// driver's own and is used up one frame at a time: 16.5 ms becomes 16500 microseconds.
FrameOutcome ScriptRunner::frame() {
  const bool forced = forced_frames_ > 0;
  const std::int64_t elapsed = forced ? std::llround(forced_ms_ * 1000)
                                      : driver_.next_elapsed_us(game_.runtime().frame_rate());
  if (forced) --forced_frames_;

  InputFrame input = std::move(next_);
  // Resets the touches and the back key together, so neither is sent twice.
  next_ = {};
  for (const int device : lift_after_next_) {
    // The lifts open the input of the following frame, so a tap is down for one frame and up in
    // the next. A new tap of the same device queued in between comes after its lift.
    next_.touches.push_back(lift(device));
  }
  lift_after_next_.clear();
  if (!autoplay_) return driver_.run(game_, input, elapsed, forced, {});
  // Perfect play aims at where the notes will be after this frame's move, so it waits for the
  // frame's real length.
  return driver_.run(game_, input, elapsed, forced, [this](InputFrame& in, std::int64_t frame_us) {
    // Last frame's presses are lifted before new ones are added, so a device used in both frames
    // goes down afresh.
    for (const int device : autoplay_down_) in.touches.push_back(lift(device));
    autoplay_down_.clear();
    const auto points = autoplay_points(game_, frame_us);
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Devices are numbered from 0 by position in the list: three points press devices 0, 1 and
      // 2, the same numbers scripted touches use.
      const int device = static_cast<int>(i);
      in.touches.push_back(
          {device, TouchChange::Kind::kDown, points[i].x, points[i].y, TouchSpace::kScenePlane});
      autoplay_down_.push_back(device);
    }
  });
}

// Returns true to go on with the next command. Before returning false it sets `end` to the reason
// for stopping.
bool ScriptRunner::execute(const ScriptCommand& c, RunEnd& end) {
  const auto run_frames_until = [&](auto done) {
    // The condition is tested before each frame, so one that already holds runs none.
    while (!done()) {
      if (frame() == FrameOutcome::kGameEnded) {
        end = RunEnd::kGameEnded;
        return false;
      }
    }
    return true;
  };
  switch (c.kind) {
    case Kind::kFrames: {
      std::int64_t left = static_cast<std::int64_t>(c.a);
      // The count is compared before it is lowered: `frames 2` sees 2 and 1, runs two frames, then
      // sees 0 and stops.
      return run_frames_until([&] { return left-- <= 0; });
    }
    case Kind::kSeconds: {
      // The target is on the driver's clock: 1.5 seconds is 1500000 microseconds from now. Frames
      // are run whole, so the last may carry the clock past it.
      const std::int64_t until = driver_.now_us() + std::llround(c.a * 1e6);
      return run_frames_until([&] { return driver_.now_us() >= until; });
    }
    case Kind::kUntil: {
      // Only screens entered from here on count; already being on the named screen does not
      // satisfy the wait.
      entered_.clear();
      std::int64_t frames = 0;
      const auto max = static_cast<std::int64_t>(c.b);
      const auto entered = [&] {
        for (const auto& s : entered_) {
          if (s == c.text) return true;
        }
        return false;
      };
      while (!entered()) {
        // Entry is tested before the limit, so a screen entered in the last allowed frame still
        // counts. With a limit of 2, two frames run and the third pass fails.
        if (frames++ >= max) {
          std::cerr << "trastes: script line " << c.line << ": " << c.text
                    << " was not entered within " << max << " frames\n";
          end = RunEnd::kError;
          return false;
        }
        if (frame() == FrameOutcome::kGameEnded) {
          end = RunEnd::kGameEnded;
          return false;
        }
      }
      return true;
    }
    case Kind::kFrameMs:
      // Runs no frame itself; it sets the length for the coming ones and replaces whatever an
      // earlier `frame-ms` had left over.
      forced_ms_ = c.a;
      forced_frames_ = static_cast<std::int64_t>(c.b);
      return true;
    case Kind::kTouch:
      touch_down(static_cast<int>(c.a), c.b, c.c, TouchSpace::kScenePlane);
      return true;
    case Kind::kLift:
      next_.touches.push_back(lift(static_cast<int>(c.a)));
      return true;
    case Kind::kTap:
    case Kind::kScreenTap:
      touch_down(static_cast<int>(c.a), c.b, c.c,
                 c.kind == Kind::kTap ? TouchSpace::kScenePlane : TouchSpace::kDisplayPixels);
      lift_after_next_.push_back(static_cast<int>(c.a));
      return true;
    case Kind::kDisplay:
      if (const auto refused =
              driver_.resize_display({static_cast<int>(c.a), static_cast<int>(c.b)})) {
        std::cerr << "trastes: script line " << c.line << ": display " << c.a << " " << c.b << ": "
                  << *refused << "\n";
        end = RunEnd::kError;
        return false;
      }
      return true;
    case Kind::kBack:
      next_.back_key = true;
      return true;
    case Kind::kAutoplay:
      autoplay_ = c.on;
      // Perfect play's fingers leave the glass with it, or one would stay down on a button.
      if (!autoplay_) {
        for (const int device : autoplay_down_) next_.touches.push_back(lift(device));
        autoplay_down_.clear();
      }
      return true;
    case Kind::kState: {
      JsonObject event = events_.begin("state");
      add_state_fields(game_, event);
      events_.emit(event);
      return true;
    }
    case Kind::kDraws:
      events_.emit(events_.begin("draws").raw("commands", driver_.draws_json()));
      return true;
    case Kind::kScreenshot:
      if (driver_.screenshot(c.text)) return true;
      end = RunEnd::kError;
      return false;
    case Kind::kQuit:
      end = RunEnd::kQuit;
      return false;
    case Kind::kSelect: {
      const auto centre = tile_centre(game_, static_cast<int>(c.a));
      if (!centre) {
        std::cerr << "trastes: script line " << c.line << ": the tile of song " << c.a
                  << " is not on the screen " << game_.runtime().screen() << "\n";
        end = RunEnd::kError;
        return false;
      }
      // The tile's position is taken now, but the tap happens only once later commands run frames:
      // one to press, another to lift.
      touch_down(0, centre->x, centre->y, TouchSpace::kScenePlane);
      lift_after_next_.push_back(0);
      return true;
    }
    case Kind::kPause:
      driver_.pause(c.a);
      return true;
    case Kind::kStore:
      events_.emit(events_.begin("store").raw("sections", store_json(game_.store().sections())));
      return true;
  }
  return true;
}

RunEnd ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
  RunEnd end = RunEnd::kScript;
  for (const ScriptCommand& c : commands) {
    if (!execute(c, end)) break;
  }
  const char* reason = end == RunEnd::kQuit        ? "quit"
                       : end == RunEnd::kGameEnded ? "game_ended"
                       : end == RunEnd::kError     ? "error"
                                                   : "script";
  // Set before the event is begun, so that `end` goes with the game's current frame.
  events_.set_frame(game_.runtime().frame());
  events_.emit(events_.begin("end").field("reason", reason));
  return end;
}

}  // namespace trastes
