#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/script.h"
#include "app/session.h"
#include "engine/event_log.h"
#include "game/game.h"
#include "platform/draw_list.h"
#include "platform/files.h"
#include "platform/headless/recording_ads.h"
#include "platform/headless/virtual_mixer.h"

namespace trastes {

/// The headless host: the game drawing into a draw list, a mixer on a virtual clock, the
/// recording ad network, a fixed display and `files` for the store. Its loop is a for-loop
/// around the session's tick that jumps the virtual clock to each due time: it never waits.
class HeadlessGame final : private ScriptHost {
 public:
  HeadlessGame(std::unique_ptr<Files> files, EventLog::Sink sink, std::uint64_t seed,
               Settings settings = {});

  /// Runs the next frame: one period of the current screen, or `elapsed_us` when given.
  FrameOutcome frame(const InputFrame& input = {}, std::optional<std::int64_t> elapsed_us = {});
  /// Runs `commands` to their end, then writes the `end` event.
  RunEnd run_script(std::vector<ScriptCommand> commands);

  /// The virtual clock: microseconds since the start.
  std::int64_t now_us() const { return now_us_; }

  std::unique_ptr<Files> files;
  DrawListRecorder renderer;
  VirtualMixer mixer;
  RecordingAds ads;
  DisplaySize display;
  EventLog events;
  Game game;
  Session session{game, mixer, display, 0};

 private:
  FrameResult tick(const InputFrame& input);
  std::string draws_json() override;
  bool screenshot(const std::string& file) override;
  std::optional<std::string> resize_display(DisplaySize size) override;

  std::int64_t now_us_ = 0;
};

}  // namespace trastes
