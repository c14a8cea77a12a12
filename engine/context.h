#pragma once

#include "platform/display.h"

namespace trastes {

class Runtime;
class Renderer;
class Audio;
class AdSdk;
class EventLog;
class Random;
class BestHitsStore;
class AjustesStore;
struct Globals;
struct Settings;

/// What every handler is given: the runtime and the services of the game and the platform.
/// The game owns all of them; handlers keep none of the references beyond their call.
class Context {
 public:
  Runtime& rt;                 ///< objects, screens, touches, the frame clock
  Globals& g;                  ///< the game's shared state
  Renderer& draw;              ///< drawing, 3D and 2D
  Audio& audio;                ///< sound playback
  AdSdk& ads;                  ///< the advertising network
  BestHitsStore& store;        ///< the best hit count per song
  AjustesStore& ajustes;       ///< the player's settings
  EventLog& events;            ///< the scripted-run event stream (may discard everything)
  Random& random;              ///< uniform random reals
  const DisplaySize& display;  ///< the display's size in pixels
  const Settings& settings;    ///< the game's settings (ad units)
};

}  // namespace trastes
