#pragma once

#include <bitset>

#include "platform/display.h"
#include "platform/input.h"

namespace trastes {

/// A box of the display, in pixels from its top-left corner.
struct DisplayBox {
  double x = 0, y = 0, width = 0, height = 0;
  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

/// The player's pause, as every window (the desktop's and the browser's) offers it: the pause key
/// or, on a touch screen while a song plays, a small button in a corner pauses the game; the pause
/// screen then offers "Continuar" (play on) and "Salir" (the back key, once the game plays on).
/// While it stands, nothing the player does reaches the game.
class PauseScreen {
 public:
  /// Where the parts stand on a display of `size` with `density` pixels per
  /// density-independent pixel.
  struct Layout {
    DisplayBox pause_button;  ///< the corner button, clear of the lanes and of the top banner
    DisplayBox title;         ///< "PAUSA"
    DisplayBox play_on;       ///< "Continuar"
    DisplayBox leave;         ///< "Salir"
  };
  static Layout layout(DisplaySize size, double density);

  explicit PauseScreen(double density) : density_(density) {}

  bool paused() const { return paused_; }
  /// Takes what the player did since the last call, on a display of `size`: the pause key
  /// (`pause_key`) pauses or plays on, a touch on the corner button (when `button_shown`)
  /// pauses, and while paused a touch on "Continuar" plays on and one on "Salir" or the back key
  /// plays on and presses the back key at the next call (the frame that brings the game back
  /// takes no input). Returns what is meant for the game: none of the touches the pause took, nor
  /// the later moves and lifts of their fingers.
  InputFrame take(InputFrame input, bool pause_key, DisplaySize size, bool button_shown);

 private:
  double density_;
  bool paused_ = false;
  bool back_pending_ = false;
  std::bitset<kTouchDevices> taken_;  // fingers that went down on the pause's own buttons
};

}  // namespace trastes
