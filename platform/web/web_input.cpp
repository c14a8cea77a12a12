#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include "platform/web/web_canvas.h"
#include "platform/web/web_page.h"

namespace trastes {
namespace {

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  const auto change = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebInput::Change::kDown
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebInput::Change::kMove
                                                           : WebInput::Change::kUp;
  at_page_boundary([&] {
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& t = event->touches[i];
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

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* data) {
  auto* input = static_cast<WebInput*>(data);
  bool taken = false;
  at_page_boundary(
      [&] { taken = input->key(type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat, event->code); });
  return taken ? EM_TRUE : EM_FALSE;
}

}  // namespace

std::optional<int> lane_of_key_code(const std::string& code) {
  if (code == "KeyZ" || code == "ArrowLeft" || code == "Digit1") return 0;
  if (code == "KeyX" || code == "ArrowDown" || code == "Digit2") return 1;
  if (code == "KeyC" || code == "ArrowRight" || code == "Digit3") return 2;
  return std::nullopt;
}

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
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_key);
}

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

void WebInput::push(int device, TouchChange::Kind kind, double x, double y, TouchSpace space) {
  pending_.touches.push_back({device, kind, x, y, space});
}

void WebInput::finger(Change change, std::int64_t id, double css_x, double css_y) {
  const double x = css_x * canvas_.pixels_per_css_x();
  const double y = css_y * canvas_.pixels_per_css_y();
  if (change == Change::kDown) {
    if (devices_.of(Source::kFinger, id)) return;
    const auto device = devices_.free();
    if (!device) return;  // a fifth finger is not seen
    devices_.hold(*device, Source::kFinger, id);
    push(*device, TouchChange::Kind::kDown, x, y, TouchSpace::kDisplayPixels);
    return;
  }
  const auto device = devices_.of(Source::kFinger, id);
  if (!device) return;
  if (change == Change::kUp) {
    devices_.release(*device);
    push(*device, TouchChange::Kind::kUp, x, y, TouchSpace::kDisplayPixels);
  } else {
    push(*device, TouchChange::Kind::kMove, x, y, TouchSpace::kDisplayPixels);
  }
}

void WebInput::mouse(Change change, int button, double css_x, double css_y) {
  const double x = css_x * canvas_.pixels_per_css_x();
  const double y = css_y * canvas_.pixels_per_css_y();
  const bool held = devices_.of(Source::kMouse, 0).has_value();
  const auto bit = static_cast<std::size_t>(button) % buttons_.size();
  // Any button is the finger: it goes down with the first button and lifts with the last.
  switch (change) {
    case Change::kDown:
      if (buttons_.any()) {
        buttons_.set(bit);
        return;
      }
      if (devices_.held(0)) return;  // the mouse is device 0, when no finger holds it
      buttons_.set(bit);
      devices_.hold(0, Source::kMouse, 0);
      push(0, TouchChange::Kind::kDown, x, y, TouchSpace::kDisplayPixels);
      return;
    case Change::kMove:
      if (held) push(0, TouchChange::Kind::kMove, x, y, TouchSpace::kDisplayPixels);
      return;
    case Change::kUp:
      buttons_.reset(bit);
      if (!held || buttons_.any()) return;
      devices_.release(0);
      push(0, TouchChange::Kind::kUp, x, y, TouchSpace::kDisplayPixels);
      return;
  }
}

bool WebInput::key(bool down, bool repeat, const std::string& code) {
  if (code == "KeyP") {
    if (down && !repeat) pause_key_ = true;
    return true;
  }
  if (code == "Escape" || code == "Backspace") {
    if (down && !repeat) pending_.back_key = true;
    return true;
  }
  const auto lane = lane_of_key_code(code);
  if (!lane) return false;
  const auto held = devices_.of(Source::kKey, *lane);
  if (down) {
    if (repeat || held) return true;
    const auto device = devices_.free();
    if (!device) return true;
    devices_.hold(*device, Source::kKey, *lane);
    push(*device, TouchChange::Kind::kDown, *lane, 0, TouchSpace::kLaneTarget);
  } else if (held) {
    devices_.release(*held);
    push(*held, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition);
  }
  return true;
}

InputFrame WebInput::take() {
  InputFrame out = std::move(pending_);
  pending_ = {};
  return out;
}

}  // namespace trastes
