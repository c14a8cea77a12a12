#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/input.h"
#include "platform/touch_input.h"

namespace trastes {

class WebCanvas;

/// Turns the page's events into the game's input: fingers on devices 0 to 3 in the order they
/// go down (further fingers are ignored; each touch event carries only the fingers it changed),
/// the mouse (any button) as device 0, the back key from Escape and Backspace, the pause key P,
/// and a key per lane (Z X C, the arrows, 1 2 3) that holds a touch on that lane's target (a
/// TouchSpace::kLaneTarget touch, which the game places). Touches never turn into mouse events nor
/// into the browser's own gestures: the events are taken from it.
class WebInput {
 public:
  /// Listens on `canvas` (touches, mouse) and on the window (keys).
  explicit WebInput(const WebCanvas& canvas);
  /// Stops listening.
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  /// The input gathered since the last call, for the next frame.
  InputFrame take() { return touches_.take(); }
  /// Whether the pause key (P) went down since the last call.
  bool take_pause_key() { return std::exchange(pause_key_, false); }

  /// What each kind of event does; public for the event callbacks.
  using Change = TouchInput::Change;
  /// A finger `id` changed at CSS point (x, y) of the canvas.
  void finger(Change change, std::int64_t id, double css_x, double css_y);
  /// A mouse `button` (as the DOM numbers them) changed or the mouse moved, at CSS point (x, y)
  /// of the canvas.
  void mouse(Change change, int button, double css_x, double css_y);
  /// A key went down or up (`code` as the DOM names it: "KeyZ", "Escape"); true when the game
  /// uses the key, which then does nothing else on the page.
  bool key(bool down, bool repeat, const std::string& code);

 private:
  const WebCanvas& canvas_;
  TouchInput touches_;
  bool pause_key_ = false;
};

/// The lane (0 to 2) a key plays, if any, from its DOM code.
std::optional<int> lane_of_key_code(const std::string& code);

}  // namespace trastes
