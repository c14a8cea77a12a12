#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/touch_input.h"

namespace trastes {

/// Turns the desktop's events into the game's input: fingers on devices 0 to 3 in the order they
/// go down (further fingers are ignored), the mouse (any button) as device 0, the back key from
/// Backspace, Escape and the system back button, and a key per lane that holds a touch on that
/// lane's target (a TouchSpace::kLaneTarget touch, which the game places). Touches that SDL also
/// reports as mouse events are read once, as touches.
class SdlInput {
 public:
  /// Takes one event; returns true when it asks the game to close.
  bool handle(const SDL_Event& event, DisplaySize display);

  /// The input gathered since the last call, for the next frame.
  InputFrame take() { return touches_.take(); }

  /// True while the game should stand still: its window has lost the focus, is minimised or in
  /// the background.
  bool paused() const { return away_; }
  /// Whether the player pressed the pause key (P) since the last call.
  bool take_pause_key() { return std::exchange(pause_key_, false); }
  /// Whether the window lost what it showed (uncovered, restored, resized) since the last call.
  bool take_exposed() { return std::exchange(exposed_, false); }
  /// Whether the second click of a double click is a click of its own (a second-button click,
  /// which the game does not read) rather than a second touch. On by default, as on a phone.
  void set_double_click_is_click(bool on) { double_click_is_click_ = on; }

 private:
  TouchInput touches_;
  bool away_ = false;  // the window is not in front
  bool exposed_ = false;
  bool pause_key_ = false;
  bool double_click_is_click_ = true;
};

/// The lane (0 to 2) a key plays, if any: Z X C, the arrow keys Left Down Right, or 1 2 3.
std::optional<int> lane_of_key(SDL_Keycode key);

}  // namespace trastes
