/*
 * Feeds made-up finger, mouse and key events to `TouchInput` and checks the touches and back key
 * that come out of `take()`. The table test builds its events with small helpers, and `translate`
 * replays them in order into one input and takes a single frame. The result is compared with the
 * expected touches as a whole list, so order, device numbers, positions and spaces must all agree.
 * A second test calls `take()` twice on one input to show what does not carry over to the next
 * frame.
 */
#include "platform/touch_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace trastes {

// Touches compare and print by their fields, so that a case shows what came out.
static bool operator==(const TouchChange& a, const TouchChange& b) {
  return a.device == b.device && a.kind == b.kind && a.x == b.x && a.y == b.y && a.space == b.space;
}

// Both operators stand in `trastes` and not in the unnamed namespace below: gtest and
// `std::vector` find them through the namespace of `TouchChange`, and that lookup does not enter
// an unnamed namespace.
static std::ostream& operator<<(std::ostream& out, const TouchChange& c) {
  return out << "{device " << c.device << ", kind " << int(c.kind) << ", " << c.x << ", " << c.y
             << ", space " << int(c.space) << "}";
}

namespace {

using Change = TouchInput::Change;
using Kind = TouchChange::Kind;

// One event as a backend hands it on: a finger (by id), a mouse button, a lane key or the back key.
struct Event {
  enum class Source { kFinger, kMouse, kKey, kBack } source;
  Change change = Change::kDown;
  int id = 0;  // the finger, the button or the lane
  double x = 0;
  double y = 0;
  bool repeat = false;
};

// The default point, 10 and 20, differs from the mouse's 30 and 40, so an expected touch shows
// which source made it.
Event finger(Change change, int id, double x = 10, double y = 20) {
  return {Event::Source::kFinger, change, id, x, y};
}
Event mouse(Change change, int button, double x = 30, double y = 40) {
  return {Event::Source::kMouse, change, button, x, y};
}
// A key has no position of its own; the lane travels in `id`, and the zeros are never passed on.
Event key(Change change, int lane, bool repeat = false) {
  return {Event::Source::kKey, change, lane, 0, 0, repeat};
}

// Each call starts with a new `TouchInput`, so a finger or button left down by one case holds no
// device in the next.
InputFrame translate(const std::vector<Event>& events) {
  TouchInput input;
  for (const Event& e : events) {
    switch (e.source) {
      case Event::Source::kFinger:
        input.finger(e.change, e.id, e.x, e.y);
        break;
      case Event::Source::kMouse:
        input.mouse(e.change, e.id, e.x, e.y);
        break;
      case Event::Source::kKey:
        // Here only `kDown` counts as a press; another change is passed as a release.
        input.lane_key(e.change == Change::kDown, e.repeat, e.id);
        break;
      case Event::Source::kBack:
        input.back_key();
        break;
    }
  }
  return input.take();
}

constexpr auto kPx = TouchSpace::kDisplayPixels;

TEST(TouchInput, EventsBecomeTheGamesTouches) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<TouchChange> touches;
  };
  // Devices run from 0 to 3, and an event that gets none leaves no trace in the expected list. In
  // the lane key case the opening repeat on lane 1 gives nothing, the first press of lane 2 gives
  // a down with x = 2, the lane, and its first release gives an up at the last position.
  const Case cases[] = {
      {"fingers take the devices in the order they go down and a fifth is not seen",
       {finger(Change::kDown, 70, 1), finger(Change::kDown, 71, 2), finger(Change::kDown, 72, 3),
        finger(Change::kDown, 73, 4), finger(Change::kDown, 74, 5), finger(Change::kMove, 74),
        finger(Change::kUp, 74)},
       {{0, Kind::kDown, 1, 20, kPx},
        {1, Kind::kDown, 2, 20, kPx},
        {2, Kind::kDown, 3, 20, kPx},
        {3, Kind::kDown, 4, 20, kPx}}},
      {"a lifted finger's device goes to the next finger down",
       {finger(Change::kDown, 70), finger(Change::kDown, 71), finger(Change::kUp, 70, 5, 6),
        finger(Change::kDown, 72, 7, 8), finger(Change::kMove, 72, 9, 9)},
       {{0, Kind::kDown, 10, 20, kPx},
        {1, Kind::kDown, 10, 20, kPx},
        {0, Kind::kUp, 5, 6, kPx},
        {0, Kind::kDown, 7, 8, kPx},
        {0, Kind::kMove, 9, 9, kPx}}},
      {"a finger told down twice holds one device",
       {finger(Change::kDown, 70), finger(Change::kDown, 70), finger(Change::kDown, 71)},
       {{0, Kind::kDown, 10, 20, kPx}, {1, Kind::kDown, 10, 20, kPx}}},
      {"any mouse button is one finger on device 0 until the last button is let go",
       {mouse(Change::kMove, 0), mouse(Change::kDown, 3), mouse(Change::kDown, 1),
        mouse(Change::kMove, 0, 50, 60), mouse(Change::kUp, 3), mouse(Change::kUp, 1, 70, 80),
        mouse(Change::kUp, 1)},
       {{0, Kind::kDown, 30, 40, kPx}, {0, Kind::kMove, 50, 60, kPx}, {0, Kind::kUp, 70, 80, kPx}}},
      {"the mouse waits while a finger holds device 0",
       {finger(Change::kDown, 70), mouse(Change::kDown, 1), mouse(Change::kMove, 0),
        mouse(Change::kUp, 1), finger(Change::kUp, 70)},
       {{0, Kind::kDown, 10, 20, kPx}, {0, Kind::kUp, 10, 20, kPx}}},
      {"a finger beside the mouse takes device 1",
       {mouse(Change::kDown, 1), finger(Change::kDown, 70)},
       {{0, Kind::kDown, 30, 40, kPx}, {1, Kind::kDown, 10, 20, kPx}}},
      {"a lane key holds a touch on its target and lifts where it held, repeats adding nothing",
       {key(Change::kDown, 1, true), key(Change::kDown, 2), key(Change::kDown, 2, true),
        key(Change::kDown, 2), key(Change::kUp, 2), key(Change::kUp, 2)},
       {{0, Kind::kDown, 2, 0, TouchSpace::kLaneTarget},
        {0, Kind::kUp, 0, 0, TouchSpace::kLastPosition}}},
      {"a lane key while every device is held is not seen, nor its release",
       {finger(Change::kDown, 70), finger(Change::kDown, 71), finger(Change::kDown, 72),
        key(Change::kDown, 0), key(Change::kDown, 1), key(Change::kUp, 0), key(Change::kUp, 1)},
       {{0, Kind::kDown, 10, 20, kPx},
        {1, Kind::kDown, 10, 20, kPx},
        {2, Kind::kDown, 10, 20, kPx},
        {3, Kind::kDown, 0, 0, TouchSpace::kLaneTarget},
        {3, Kind::kUp, 0, 0, TouchSpace::kLastPosition}}},
  };
  for (const Case& c : cases) {
    const InputFrame frame = translate(c.events);
    EXPECT_EQ(frame.touches, c.touches) << c.name;
    // No case sends a back key, so touches alone must never set it.
    EXPECT_FALSE(frame.back_key) << c.name;
  }
}

TEST(TouchInput, TheBackKeyAndTheTouchesReachOneFrameOnly) {
  TouchInput input;
  input.finger(Change::kDown, 70, 1, 2);
  input.back_key();
  const InputFrame first = input.take();
  EXPECT_TRUE(first.back_key);
  EXPECT_EQ(first.touches.size(), 1u);
  // Finger 70 is still down here, yet the frame is empty: touches report changes, and a finger
  // held still is not told again.
  const InputFrame next = input.take();
  EXPECT_FALSE(next.back_key);
  EXPECT_TRUE(next.touches.empty());
}

}  // namespace
}  // namespace trastes
