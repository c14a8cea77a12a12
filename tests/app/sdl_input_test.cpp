/*
 * Feeds hand-built SDL events to an SdlInput and checks what take() then hands the game: touches
 * numbered by device, the back key, and beside them the pause state and the pause key. Events go
 * through handle() together with the display size, which turns a finger's fractions into pixels,
 * and their touches gather until take() collects them as one InputFrame. Taking them also empties
 * the list, so each check covers what came since the one before. Fingers, mouse and lane keys all
 * end as the same kind of touch change.
 */
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace trastes {
namespace {

constexpr DisplaySize kDisplay{540, 972};

// SDL reports a finger's place as fractions of the window from 0 to 1, not as pixels. The event is
// zeroed first, so fields a test does not set hold 0.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Mouse places are in window coordinates already. which tells a real mouse, 0 here, from the one
// SDL makes up for touches.
SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0,
                 Uint8 which_button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which_button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

TEST(SdlInput, FingersTakeTheDevicesInTheOrderTheyGoDownAndAFifthIsIgnored) {
  SdlInput input;
  for (SDL_FingerID id : {70, 71, 72, 73, 74})
    input.handle(finger(SDL_FINGERDOWN, id, 0.5f, 0.25f), kDisplay);
  const InputFrame in = input.take();
  ASSERT_EQ(in.touches.size(), 4u);
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(in.touches[static_cast<std::size_t>(d)].device, d);
    // 540 * 0.5 = 270 across and 972 * 0.25 = 243 down.
    EXPECT_EQ(in.touches[static_cast<std::size_t>(d)].x, 270);
    EXPECT_EQ(in.touches[static_cast<std::size_t>(d)].y, 243);
  }
  // The second finger lifts; the next finger down takes its device.
  input.handle(finger(SDL_FINGERUP, 71, 0.5f, 0.5f), kDisplay);
  input.handle(finger(SDL_FINGERUP, 74, 0.5f, 0.5f), kDisplay);  // never seen: nothing to lift
  // Devices 0, 2 and 3 are still held, so the finger with id 75 gets device 1.
  input.handle(finger(SDL_FINGERDOWN, 75, 0.1f, 0.1f), kDisplay);
  const InputFrame next = input.take();
  ASSERT_EQ(next.touches.size(), 2u);
  EXPECT_EQ(next.touches[0].kind, TouchChange::Kind::kUp);
  EXPECT_EQ(next.touches[0].device, 1);
  EXPECT_EQ(next.touches[1].kind, TouchChange::Kind::kDown);
  EXPECT_EQ(next.touches[1].device, 1);
}

TEST(SdlInput, TheMouseIsDeviceZeroAndTouchesComeOnlyOnce) {
  SdlInput input;
  // SDL can repeat a touch as a mouse event marked SDL_TOUCH_MOUSEID; taking it too would count
  // one finger twice.
  input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID), kDisplay);  // from a touch
  EXPECT_TRUE(input.take().touches.empty());
  input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200), kDisplay);
  input.handle(button(SDL_MOUSEBUTTONUP, 110, 210), kDisplay);
  const InputFrame in = input.take();
  ASSERT_EQ(in.touches.size(), 2u);
  EXPECT_EQ(in.touches[0].device, 0);
  EXPECT_EQ(in.touches[0].x, 100);
  EXPECT_EQ(in.touches[1].kind, TouchChange::Kind::kUp);
}

TEST(SdlInput, AnyMouseButtonIsTheFingerUntilTheLastButtonIsLet) {
  for (const int b : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1}) {
    SdlInput input;
    input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200, 0, static_cast<Uint8>(b)), kDisplay);
    input.handle(button(SDL_MOUSEBUTTONUP, 100, 200, 0, static_cast<Uint8>(b)), kDisplay);
    const InputFrame in = input.take();
    ASSERT_EQ(in.touches.size(), 2u) << "button " << b;
    EXPECT_EQ(in.touches[0].kind, TouchChange::Kind::kDown);
    EXPECT_EQ(in.touches[1].kind, TouchChange::Kind::kUp);
  }
  // Two buttons at once are still one finger: it lifts when both are let go.
  SdlInput input;
  input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_LEFT), kDisplay);
  input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT), kDisplay);
  input.handle(button(SDL_MOUSEBUTTONUP, 100, 200, 0, SDL_BUTTON_LEFT), kDisplay);
  // The right button is still down, so the left one's release adds nothing: three events, one
  // touch change.
  InputFrame in = input.take();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].kind, TouchChange::Kind::kDown);
  input.handle(button(SDL_MOUSEBUTTONUP, 120, 210, 0, SDL_BUTTON_RIGHT), kDisplay);
  in = input.take();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].kind, TouchChange::Kind::kUp);
  EXPECT_EQ(in.touches[0].x, 120);
}

TEST(SdlInput, ADoubleClickIsTwoTouchesOnlyWhereTheGameAsksForThem) {
  SDL_Event second = button(SDL_MOUSEBUTTONDOWN, 100, 200);
  second.button.clicks = 2;
  for (const bool click : {true, false}) {
    SdlInput input;
    input.set_double_click_is_click(click);
    input.handle(button(SDL_MOUSEBUTTONDOWN, 100, 200), kDisplay);
    input.handle(button(SDL_MOUSEBUTTONUP, 100, 200), kDisplay);
    input.handle(second, kDisplay);
    input.handle(button(SDL_MOUSEBUTTONUP, 100, 200), kDisplay);
    const InputFrame in = input.take();
    // With the setting on, the second press and its release are both dropped, leaving one down and
    // one up; with it off all four events come through.
    EXPECT_EQ(in.touches.size(), click ? 2u : 4u) << (click ? "menus" : "the game screen");
  }
}

TEST(SdlInput, LaneKeysHoldATouchOnTheirTargetAndTheBackKeysAreOne) {
  SdlInput input;
  input.handle(key(SDL_KEYDOWN, SDLK_x), kDisplay);
  InputFrame in = input.take();
  ASSERT_EQ(in.touches.size(), 1u);
  // The key names its lane; the game puts the touch on that lane's target.
  EXPECT_EQ(in.touches[0].space, TouchSpace::kLaneTarget);
  // x is the lane number here, not a pixel, so it has to be read together with space.
  EXPECT_EQ(in.touches[0].x, 1);
  input.handle(key(SDL_KEYUP, SDLK_x), kDisplay);
  in = input.take();
  ASSERT_EQ(in.touches.size(), 1u);
  EXPECT_EQ(in.touches[0].kind, TouchChange::Kind::kUp);
  EXPECT_EQ(in.touches[0].space, TouchSpace::kLastPosition) << "the key lifts where it held";
  for (const SDL_Keycode back : {SDLK_BACKSPACE, SDLK_ESCAPE, SDLK_AC_BACK}) {
    input.handle(key(SDL_KEYDOWN, back), kDisplay);
    EXPECT_TRUE(input.take().back_key) << back;
  }
}

TEST(SdlInput, TheGamePausesWhileItsWindowIsAwayAndThePauseKeyIsTold) {
  SdlInput input;
  // Losing focus and being minimized each pause on their own, and the matching event ends it.
  input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), kDisplay);
  EXPECT_TRUE(input.paused());
  input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), kDisplay);
  EXPECT_FALSE(input.paused());
  input.handle(window(SDL_WINDOWEVENT_MINIMIZED), kDisplay);
  EXPECT_TRUE(input.paused());
  input.handle(window(SDL_WINDOWEVENT_RESTORED), kDisplay);
  EXPECT_FALSE(input.paused());

  // The pause key is the pause screen's (the same on every window), not the window's.
  input.handle(key(SDL_KEYDOWN, SDLK_p), kDisplay);
  EXPECT_FALSE(input.paused());
  EXPECT_TRUE(input.take_pause_key());
  EXPECT_FALSE(input.take_pause_key()) << "one press, one pause";
  // The key was used up by take_pause_key() and must not reach the game as a touch as well.
  EXPECT_TRUE(input.take().touches.empty());
}

}  // namespace
}  // namespace trastes
