/*
 * Sorts each SDL event into one of three places: touches, mouse, back and lane keys go on to the
 * shared touch gatherer, window and app events set flags, and a quit request is the return value.
 * The pause and exposed flags stay set until their take call clears them, so several events
 * between two frames count as one. The away flag instead follows the latest event that changes it.
 */
#include "platform/sdl/sdl_input.h"

namespace trastes {

// Keycodes follow the keyboard layout, not the key's position: on a German layout lane 0 is the
// key labelled Z, between T and U. Keypad digits have keycodes of their own and play no lane.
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

bool SdlInput::handle(const SDL_Event& e, DisplaySize display) {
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
      // Tested apart from the block above because a restored window belongs to both: it needs
      // redrawing and is in front again.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        away_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) {
        away_ = false;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto change = e.type == SDL_FINGERDOWN     ? TouchInput::Change::kDown
                          : e.type == SDL_FINGERMOTION ? TouchInput::Change::kMove
                                                       : TouchInput::Change::kUp;
      // SDL gives finger positions as shares of the window, so 0.5 on a display 1080 pixels wide
      // becomes 540.
      touches_.finger(change, static_cast<std::int64_t>(e.tfinger.fingerId),
                      double(e.tfinger.x) * display.width_px,
                      double(e.tfinger.y) * display.height_px);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touches come again as mouse events; they were read as touches already.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The desktop turns the second click of a double click into a click of its own; while the
      // game asks for that, it is not a touch. The game screen asks for two plain touches.
      if (double_click_is_click_ && e.button.clicks >= 2) break;
      touches_.mouse(TouchInput::Change::kDown, e.button.button, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // A motion event names no single button; 0 is free for this, as SDL numbers buttons from 1.
      touches_.mouse(TouchInput::Change::kMove, 0, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      touches_.mouse(TouchInput::Change::kUp, e.button.button, e.button.x, e.button.y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool down = e.type == SDL_KEYDOWN;
      if (key == SDLK_p) {
        if (down && !e.key.repeat) pause_key_ = true;
        break;
      }
      if (key == SDLK_BACKSPACE || key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (down && !e.key.repeat) touches_.back_key();
        break;
      }
      // Unlike the pause and back keys, which act on the first press alone, a lane key passes on
      // its release too, since that ends the held touch.
      if (const auto lane = lane_of_key(key)) touches_.lane_key(down, e.key.repeat != 0, *lane);
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace trastes
