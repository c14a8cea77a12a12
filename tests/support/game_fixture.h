#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "game/screens.h"
#include "platform/headless/memory_files.h"
#include "play/nota.h"
#include "tests/support/json_value.h"

namespace trastes::testing {

/// The whole game on the headless backend, started with a song selected, with frames run one at
/// a time on the input a test gives and every event kept.
class GameFixture {
 public:
  explicit GameFixture(int song, std::unique_ptr<Files> files = std::make_unique<MemoryFiles>())
      : h(
            std::move(files), [this](const std::string& line) { lines.push_back(line); }, 1) {
    game.start(song);
  }

  FrameOutcome frame(const InputFrame& input = {}, std::optional<std::int64_t> elapsed_us = {}) {
    return h.frame(input, elapsed_us);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  /// Input in which a touch goes down at plane point (x, y) on `device`.
  static InputFrame down(double x, double y, int device = 0) {
    InputFrame in;
    in.touches.push_back({device, TouchChange::Kind::kDown, x, y, TouchSpace::kScenePlane});
    return in;
  }

  /// Live notes of lane `lane` (1 to 3), in creation order.
  std::vector<LaneNote*> notes(int lane) const {
    std::vector<LaneNote*> out;
    const TypeId type = lane == 1 ? Nota::kType : lane == 2 ? Nota2::kType : Nota3::kType;
    for (Object* o : game.runtime().instances(type)) {
      if (!o->removed()) out.push_back(static_cast<LaneNote*>(o));
    }
    return out;
  }
  /// Whether the object `id` is still in the game: a removed object is gone at the end of its
  /// frame, so a test asks by id, never through a pointer kept from before.
  bool exists(ObjectId id) const {
    const auto& all = game.runtime().objects();
    return std::any_of(all.begin(), all.end(), [id](const auto& o) { return o->id() == id; });
  }
  /// Live notes of all three lanes.
  std::vector<LaneNote*> all_notes() const {
    std::vector<LaneNote*> out;
    for (int lane = 1; lane <= 3; ++lane) {
      const auto some = notes(lane);
      out.insert(out.end(), some.begin(), some.end());
    }
    return out;
  }
  /// The judged note of `lane` nearest the hit line from above: the next to arrive.
  LaneNote* next_note(int lane) const {
    LaneNote* best = nullptr;
    for (LaneNote* n : notes(lane)) {
      if (n->activo == 1 && (!best || n->y > best->y)) best = n;
    }
    return best;
  }
  /// Runs frames until `done`, at most `max` of them; false if it never came.
  template <class Done>
  bool run_until(Done done, int max = 100000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }

  /// Every event written so far, in order, read as JSON; a line that is not one JSON object
  /// with a string "event" fails the test that reads it.
  std::vector<JsonValue> all_events() const {
    std::vector<JsonValue> out;
    for (const auto& l : lines) {
      out.push_back(JsonValue::parse(l));
      if (out.back()["event"].string().empty()) throw std::runtime_error("an unnamed event: " + l);
    }
    return out;
  }
  /// Events of kind `event` written so far, read as JSON.
  std::vector<JsonValue> events(const std::string& event) const {
    std::vector<JsonValue> out;
    for (JsonValue& e : all_events()) {
      if (e["event"].string() == event) out.push_back(std::move(e));
    }
    return out;
  }

  /// Runs the commands of `script` against the game, as a script file would.
  RunEnd run_script(const std::string& script) {
    auto parsed = parse_script(script, screen_names());
    if (const auto* e = std::get_if<ScriptError>(&parsed)) {
      ADD_FAILURE() << "script line " << e->line << ": " << e->reason;
      return RunEnd::kError;
    }
    return h.run_script(std::get<std::vector<ScriptCommand>>(std::move(parsed)));
  }

  Globals& g() { return game.globals(); }

  std::vector<std::string> lines;
  HeadlessGame h;
  Game& game = h.game;
  DrawListRecorder& renderer = h.renderer;
  VirtualMixer& mixer = h.mixer;
  EventLog& event_log = h.events;
  DisplaySize& display = h.display;
};

}  // namespace trastes::testing
