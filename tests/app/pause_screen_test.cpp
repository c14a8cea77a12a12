/*
 * Feeds touches and keys to the pause screen frame by frame and checks what it lets through to the
 * game. The button positions come from the same layout function, display and density that the
 * screen is given, so a tap at a box's centre lands on that button. State carries over between
 * calls to take, both whether the game is paused and which fingers belong to the pause, so the
 * order of the calls within a test matters.
 */
#include "app/pause_screen.h"

#include <gtest/gtest.h>

#include <utility>

namespace trastes {
namespace {

constexpr DisplaySize kDisplay{1071, 2379};  // a phone's 412 × 915 at 2.6 pixels a point
constexpr double kDensity = 2.6;

struct Point {
  double x, y;
};
Point centre(const DisplayBox& b) { return {b.x + b.width / 2, b.y + b.height / 2}; }

// A whole tap within one frame: the finger goes down and lifts in the same input.
InputFrame tap(int device, Point p) {
  InputFrame in;
  in.touches.push_back({device, TouchChange::Kind::kDown, p.x, p.y, TouchSpace::kDisplayPixels});
  in.touches.push_back({device, TouchChange::Kind::kUp, p.x, p.y, TouchSpace::kDisplayPixels});
  return in;
}

const PauseScreen::Layout kLayout = PauseScreen::layout(kDisplay, kDensity);

TEST(PauseScreen, TheButtonsStandApartOnTheDisplayAndTheCornerButtonClearOfTheBanner) {
  const std::pair<DisplaySize, double> displays[] = {
      {kDisplay, kDensity}, {{540, 972}, 1}, {{1280, 800}, 1}, {{820, 1180}, 2}};
  for (const auto& [size, density] : displays) {
    const PauseScreen::Layout l = PauseScreen::layout(size, density);
    for (const DisplayBox* b : {&l.pause_button, &l.title, &l.play_on, &l.leave}) {
      EXPECT_GE(b->x, 0);
      EXPECT_LE(b->x + b->width, size.width_px);
      EXPECT_LE(b->y + b->height, size.height_px);
    }
    EXPECT_LE(l.play_on.y + l.play_on.height, l.leave.y) << "Continuar above Salir, apart";
    // At a density of 2.6 the band is 130 pixels high.
    EXPECT_GE(l.pause_button.y, 50 * density) << "below the banner's band";
    EXPECT_GT(l.pause_button.x, size.width_px * 0.75) << "in the right-hand corner";
  }
}

TEST(PauseScreen, TheCornerButtonPausesOnlyWhileShownAndItsFingerNeverReachesTheGame) {
  PauseScreen pause(kDensity);
  const Point button = centre(kLayout.pause_button);
  // Not shown (a menu): the touch is the game's.
  EXPECT_EQ(pause.take(tap(0, button), false, kDisplay, false).touches.size(), 2u);
  EXPECT_FALSE(pause.paused());

  InputFrame down;
  // The other finger comes first in the list, so it is handled before the touch that pauses.
  down.touches.push_back({2, TouchChange::Kind::kDown, 10, 900, TouchSpace::kDisplayPixels});
  down.touches.push_back(
      {1, TouchChange::Kind::kDown, button.x, button.y, TouchSpace::kDisplayPixels});
  const InputFrame out = pause.take(down, false, kDisplay, true);
  EXPECT_TRUE(pause.paused());
  ASSERT_EQ(out.touches.size(), 1u) << "the other finger, down before the pause, still counts";
  EXPECT_EQ(out.touches[0].device, 2);
  // The pausing finger lifts after "Continuar": its lift is the pause's too.
  EXPECT_TRUE(pause.take(tap(3, centre(kLayout.play_on)), false, kDisplay, true).touches.empty());
  EXPECT_FALSE(pause.paused());
  InputFrame lift;
  // The lift carries no position of its own, so it can be matched to the pausing finger only by
  // its device number, 1. Continuar was tapped with device 3 to leave device 1 down until now.
  lift.touches.push_back({1, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition});
  EXPECT_TRUE(pause.take(lift, false, kDisplay, true).touches.empty());
}

TEST(PauseScreen, WhilePausedOnlyItsButtonsAnswerAndSalirIsTheBackKeyOnceTheGamePlaysOn) {
  // `back_key_next` tells whether the frame after the one with the input hands the game a back
  // key.
  struct Case {
    const char* what;
    InputFrame input;
    bool pause_key;
    bool still_paused;
    bool back_key_next;
  };
  InputFrame back;
  back.back_key = true;
  InputFrame lane_key;
  lane_key.touches.push_back({0, TouchChange::Kind::kDown, 1, 0, TouchSpace::kLaneTarget});
  // Salir and the back key both resume and then pass a back key on, while Continuar and the pause
  // key resume without one. The first two cases leave the game paused.
  const Case cases[] = {
      {"a tap beside the buttons", tap(0, {5, 5}), false, true, false},
      {"a lane key", lane_key, false, true, false},
      {"Continuar", tap(0, centre(kLayout.play_on)), false, false, false},
      {"Salir", tap(0, centre(kLayout.leave)), false, false, true},
      {"the back key", back, false, false, true},
      {"the pause key again", {}, true, false, false},
  };
  for (const Case& c : cases) {
    PauseScreen pause(kDensity);
    // The false at the end says the corner button is not shown, yet the key still pauses.
    pause.take({}, true, kDisplay, false);
    ASSERT_TRUE(pause.paused()) << "the pause key pauses anywhere";
    const InputFrame out = pause.take(c.input, c.pause_key, kDisplay, true);
    EXPECT_TRUE(out.touches.empty()) << c.what;
    EXPECT_FALSE(out.back_key) << c.what << ": the frame that plays on takes no input";
    EXPECT_EQ(pause.paused(), c.still_paused) << c.what;
    // The two empty frames show the timing: the back key arrives in the first one after the
    // resuming frame and is gone by the second. A back key repeated there would act twice in the
    // game.
    EXPECT_EQ(pause.take({}, false, kDisplay, true).back_key, c.back_key_next) << c.what;
    EXPECT_FALSE(pause.take({}, false, kDisplay, true).back_key) << c.what << ": pressed once";
  }
}

}  // namespace
}  // namespace trastes
