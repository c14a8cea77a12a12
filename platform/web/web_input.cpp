/*
 * Browser events reach the game through three C callbacks, which get the WebInput back from their
 * user-data pointer and call finger(), mouse() or key() on it. Those methods scale CSS points to
 * display pixels, sort the keys, and pass the rest to touches_, where it waits for the next
 * take(). The constructor registers the callbacks and the destructor removes them, so the canvas
 * must outlive this object. Each callback does its work inside at_page_boundary(), so an exception
 * stops the game with its reason instead of escaping into the page.
 */
#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include "platform/web/web_canvas.h"
#include "platform/web/web_page.h"

namespace trastes {
namespace {

// Serves all four touch events. Whatever is neither a start nor a move counts as a lift, so a
// touch the browser cancels frees its device just as a normal end does.
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  const auto change = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::Change::kDown
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Change::kMove
                                                           : WebInput::Change::kUp;
  at_page_boundary([&] {
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& t = event->touches[i];
      // The event lists the other fingers still on the screen too; without this test a second
      // finger's start would be reported as a down for the first as well.
      if (!t.isChanged) continue;
      input->finger(change, t.identifier, t.targetX, t.targetY);
    }
  });
  return EM_TRUE;  // no mouse emulation, no scrolling, no zoom
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  const auto change = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? WebInput::Change::kDown
                      : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? WebInput::Change::kMove
                                                           : WebInput::Change::kUp;
  at_page_boundary([&] { input->mouse(change, event->button, event->targetX, event->targetY); });
  return EM_TRUE;
}

// The result tells the browser whether to drop its own action for the key, so keys the game does
// not use keep working on the page.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  // Stays false if key() throws, which leaves the key to the browser.
  bool taken = false;
  at_page_boundary(
      [&] { taken = input->key(type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat, event->code); });
  return taken ? EM_TRUE : EM_FALSE;
}

}  // namespace

// DOM codes name a key's place on the keyboard, not its letter, so the lane keys sit together on
// any layout.
std::optional<int> lane_of_key_code(const std::string& code) {
  if (code == "KeyZ" || code == "ArrowLeft" || code == "Digit1") return 0;
  if (code == "KeyX" || code == "ArrowDown" || code == "Digit2") return 1;
  if (code == "KeyC" || code == "ArrowRight" || code == "Digit3") return 2;
  return std::nullopt;
}

// The callbacks keep a raw pointer to this object, so it has to stay at one address while they are
// registered; copying is deleted.
WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, this, EM_FALSE, on_touch);
  emscripten_set_touchmove_callback(target, this, EM_FALSE, on_touch);
  emscripten_set_touchend_callback(target, this, EM_FALSE, on_touch);
  emscripten_set_touchcancel_callback(target, this, EM_FALSE, on_touch);
  emscripten_set_mousedown_callback(target, this, EM_FALSE, on_mouse);
  emscripten_set_mousemove_callback(target, this, EM_FALSE, on_mouse);
  // A button let go outside the canvas still lifts the touch.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_mouse);
  // Keys are heard on the window because a canvas gets key events only while it has the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_key);
}

// A null callback removes the listener. Each target and event type here must match one in the
// constructor, or the page would go on calling a destroyed object.
WebInput::~WebInput() {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

// Uses the scale of the canvas's last size update: at 2 pixels per CSS pixel, point (100, 50)
// becomes pixel (200, 100).
void WebInput::finger(Change change, std::int64_t id, double css_x, double css_y) {
  touches_.finger(change, id, css_x * canvas_.pixels_per_css_x(),
                  css_y * canvas_.pixels_per_css_y());
}

void WebInput::mouse(Change change, int button, double css_x, double css_y) {
  touches_.mouse(change, button, css_x * canvas_.pixels_per_css_x(),
                 css_y * canvas_.pixels_per_css_y());
}

// Returns true for the repeats and the release of a game key as well, so the browser does not act
// on those either, though only a fresh press sets the pause or back key.
bool WebInput::key(bool down, bool repeat, const std::string& code) {
  if (code == "KeyP") {
    if (down && !repeat) pause_key_ = true;
    return true;
  }
  if (code == "Escape" || code == "Backspace") {
    if (down && !repeat) touches_.back_key();
    return true;
  }
  const auto lane = lane_of_key_code(code);
  if (!lane) return false;
  // For example, "ArrowDown" gives lane 1, and its press becomes a touch on that lane's target.
  touches_.lane_key(down, repeat, *lane);
  return true;
}

}  // namespace trastes
