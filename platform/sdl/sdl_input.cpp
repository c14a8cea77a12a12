#include "platform/sdl/sdl_input.h"

#include <array>

namespace trastes {

std::optional<int> lane_of_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_z:
    case SDLK_LEFT:
    case SDLK_1:
      return 0;
    case SDLK_x:
    case SDLK_DOWN:
    case SDLK_2:
      return 1;
    case SDLK_c:
    case SDLK_RIGHT:
    case SDLK_3:
      return 2;
    default:
      return std::nullopt;
  }
}

void SdlInput::down(int device, Source source, std::int64_t id, double x, double y,
                    TouchSpace space) {
  devices_.hold(device, source, id);
  pending_.touches.push_back({device, TouchChange::Kind::kDown, x, y, space});
}

void SdlInput::up(int device, double x, double y, TouchSpace space) {
  devices_.release(device);
  pending_.touches.push_back({device, TouchChange::Kind::kUp, x, y, space});
}

bool SdlInput::handle(const SDL_Event& e, DisplaySize display) {
  using Kind = Source;
  const auto finger_px = [&](float fx, float fy) {
    return std::array<double, 2>{double(fx) * display.width_px, double(fy) * display.height_px};
  };
  switch (e.type) {
    case SDL_QUIT:
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      away_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      away_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        exposed_ = true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        away_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        away_ = false;
      }
      break;
    case SDL_FINGERDOWN: {
      const auto device = devices_.free();
      if (!device) break;  // a fifth finger is not seen
      const auto p = finger_px(e.tfinger.x, e.tfinger.y);
      down(*device, Kind::kFinger, static_cast<std::int64_t>(e.tfinger.fingerId), p[0], p[1],
           TouchSpace::kDisplayPixels);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto device = devices_.of(Kind::kFinger, static_cast<std::int64_t>(e.tfinger.fingerId));
      if (!device) break;
      const auto p = finger_px(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERUP) {
        up(*device, p[0], p[1], TouchSpace::kDisplayPixels);
      } else {
        pending_.touches.push_back(
            {*device, TouchChange::Kind::kMove, p[0], p[1], TouchSpace::kDisplayPixels});
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touches come again as mouse events; they were read as touches already.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The desktop turns the second click of a double click into a click of its own; while the
      // game asks for that, it is not a touch. The game screen asks for two plain touches.
      if (double_click_is_click_ && e.button.clicks >= 2) break;
      // Any button is the finger: it goes down with the first button and lifts with the last.
      if (mouse_buttons_.any()) {
        mouse_buttons_.set(e.button.button % 32);
        break;
      }
      if (devices_.held(0)) break;  // the mouse is device 0, when no finger holds it
      mouse_buttons_.set(e.button.button % 32);
      down(0, Kind::kMouse, 0, e.button.x, e.button.y, TouchSpace::kDisplayPixels);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !devices_.of(Kind::kMouse, 0)) break;
      pending_.touches.push_back({0, TouchChange::Kind::kMove, double(e.motion.x),
                                  double(e.motion.y), TouchSpace::kDisplayPixels});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      mouse_buttons_.reset(e.button.button % 32);
      if (mouse_buttons_.none() && devices_.of(Kind::kMouse, 0)) {
        up(0, e.button.x, e.button.y, TouchSpace::kDisplayPixels);
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_p) {
        if (!e.key.repeat) pause_key_ = true;
        break;
      }
      if (key == SDLK_BACKSPACE || key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (!e.key.repeat) pending_.back_key = true;
        break;
      }
      const auto lane = lane_of_key(key);
      if (!lane || e.key.repeat || devices_.of(Kind::kKey, *lane)) break;
      const auto device = devices_.free();
      if (!device) break;
      down(*device, Kind::kKey, *lane, *lane, 0, TouchSpace::kLaneTarget);
      break;
    }
    case SDL_KEYUP: {
      const auto lane = lane_of_key(e.key.keysym.sym);
      if (!lane) break;
      if (const auto device = devices_.of(Kind::kKey, *lane)) {
        up(*device, 0, 0, TouchSpace::kLastPosition);
      }
      break;
    }
    default:
      break;
  }
  return false;
}

InputFrame SdlInput::take() {
  InputFrame out = std::move(pending_);
  pending_ = {};
  return out;
}

}  // namespace trastes
