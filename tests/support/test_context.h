/*
 * Wires a runtime to in-memory services within one object: both stores work on the same files, and
 * the context gathers everything before the runtime is attached to it.
 */
#pragma once

#include <memory>
#include <vector>

#include "common/globals.h"
#include "common/settings.h"
#include "engine/context.h"
#include "engine/event_log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "platform/draw_list.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/recording_ads.h"
#include "platform/headless/virtual_mixer.h"
#include "store/ajustes_store.h"
#include "store/best_hits_store.h"

namespace trastes::testing {

/// A runtime over the given screens with every service on the headless backend.
struct TestContext {
  // Attaching waits for the body because ctx, the last member, is initialised long after rt.
  explicit TestContext(std::vector<ScreenDef> screens) : rt(std::move(screens)) { rt.attach(ctx); }

  Runtime rt;
  Globals g;
  DrawListRecorder renderer;
  // Answers 1000000 whatever number it is asked about.
  VirtualMixer mixer{[](int) { return std::int64_t{1000000}; }};
  RecordingAds ads;
  // Must stay declared before the two stores, which are constructed from it.
  MemoryFiles files;
  BestHitsStore store{files, {}};
  AjustesStore ajustes{files, {}};
  EventLog events;
  Random random{1};
  DisplaySize display;
  Settings settings;
  Context ctx{rt, g, renderer, mixer, ads, store, ajustes, events, random, display, settings};
};

}  // namespace trastes::testing
