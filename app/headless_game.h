#pragma once

#include <cstdint>
#include <memory>

#include "app/headless_driver.h"
#include "engine/event_log.h"
#include "game/game.h"
#include "platform/files.h"
#include "platform/headless/recording_ads.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/virtual_mixer.h"

namespace trastes {

/// The game wired to the headless backend: a recording renderer, a mixer on the virtual clock,
/// the recording ad network, a fixed display and `files` for the store.
class HeadlessGame {
 public:
  HeadlessGame(std::unique_ptr<Files> files, EventLog::Sink sink, std::uint64_t seed,
               Settings settings = {});

  /// Runs one frame of the current screen's period, or of `elapsed_us` when given.
  FrameOutcome frame(const InputFrame& input = {}, std::optional<std::int64_t> elapsed_us = {});

  std::unique_ptr<Files> files;
  RecordingRenderer renderer;
  VirtualMixer mixer;
  RecordingAds ads;
  DisplaySize display;
  EventLog events;
  Game game;
  HeadlessDriver driver{renderer, mixer, display};
};

}  // namespace trastes
