#pragma once

#include <cstdint>
#include <optional>

#include "platform/display.h"
#include "platform/input.h"

namespace trastes {

/// Why a run ended.
enum class RunEnd { kScript, kQuit, kGameEnded, kError };

/// What a host saw since its last call to `Session::tick`.
struct HostInput {
  InputFrame input;                    ///< the player's touches and keys
  std::optional<DisplaySize> display;  ///< the display's size now; none where it never changes
  bool away = false;  ///< the game is not in front (focus lost, minimised, a hidden page) or the
                      ///< player paused it: it stands still until this is false again
  bool quit = false;  ///< the player closed the game
  bool pause_key = false;  ///< the player pressed the pause key (P): the game's own pause screen
  bool exposed = false;    ///< the display lost what it showed (uncovered, restored): draw again
};

/// What the session tells its host after a tick.
struct FrameResult {
  bool ran = false;              ///< a game frame ran
  bool between = false;          ///< a picture between game frames was drawn
  bool drawn = false;            ///< a picture differing from the one shown was drawn: present it
  std::int64_t next_due_us = 0;  ///< when to call `tick` again, on the host's clock
  bool paused = false;           ///< standing still: the host shows its pause screen
  bool song_playing = false;     ///< a song plays: keep the screen awake, hide the host's chrome
  bool double_tap_as_click = true;  ///< the game's wish for the second tap of a double tap
  std::int64_t work_us = 0;         ///< the game's own work on the frame, where it is measured
  std::optional<RunEnd> ended;      ///< the run is over, and why: the host stops
};

}  // namespace trastes
