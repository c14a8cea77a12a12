#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "tests/support/test_context.h"

namespace trastes {
namespace {

using testing::TestContext;

std::vector<std::string> g_log;  // what the probes did, in order

constexpr TypeId kProbe = 0;
constexpr TypeId kWall = 1;
constexpr TypeId kSpark = 2;

// Logs every handler with its name and the object's tag.
class Probe : public Object {
 public:
  static constexpr TypeId kType = kProbe;
  static constexpr std::string_view kName = "Probe";
  Probe() { footprint = centred_square(10); }
  std::string tag = "p";
  std::function<void(Context&, const std::string&)> act;  // runs after each handler is logged

  void log(Context& ctx, const std::string& what) {
    g_log.push_back(tag + ":" + what);
    if (act) act(ctx, what);
  }
  void on_create(Context& c) override { log(c, "create"); }
  void on_begin_step(Context& c) override { log(c, "begin"); }
  void on_step(Context& c) override { log(c, "step"); }
  void on_draw(Context& c) override { log(c, "draw"); }
  void on_timer(Context& c, int t) override { log(c, "timer" + std::to_string(t)); }
  void on_screen_start(Context& c) override { log(c, "start"); }
  void on_screen_end(Context& c) override { log(c, "end"); }
  void on_contact(Context& c, TypeId) override { log(c, "contact"); }
  void on_press(Context& c) override { log(c, "press"); }
  void on_release(Context& c) override { log(c, "release"); }
  void on_held(Context& c) override { log(c, "held"); }
  void on_back_key(Context& c) override { log(c, "back"); }
  std::span<const TypeId> contact_types() const override {
    static constexpr TypeId kTypes[] = {kWall};
    return kTypes;
  }
};

class Wall final : public Object {
 public:
  static constexpr TypeId kType = kWall;
  static constexpr std::string_view kName = "Wall";
  Wall() { footprint = centred_square(10); }
};

// Numbered above the other types, so it is the last type a list is kept for.
class Spark final : public Object {
 public:
  static constexpr TypeId kType = kSpark;
  static constexpr std::string_view kName = "Spark";
  void on_draw(Context&) override { g_log.push_back("spark:draw"); }
};

Probe& probe(Runtime& rt, const std::string& tag, double x = 0, double y = 0) {
  Probe& p = rt.create<Probe>(x, y);
  p.tag = tag;
  return p;
}

// Two screens: "one" holds probes a and b, "two" holds probe c.
std::vector<ScreenDef> two_screens() {
  return {{"one",
           [](Context& ctx) {
             probe(ctx.rt, "a");
             probe(ctx.rt, "b", 100, 100);
           }},
          {"two", [](Context& ctx) { probe(ctx.rt, "c"); }}};
}

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() {
    t.rt.add<Probe>();
    t.rt.add<Wall>();
    t.rt.add<Spark>();
  }
  void SetUp() override { g_log.clear(); }
  std::vector<std::string> frame(const InputFrame& input = {}) {
    g_log.clear();
    t.rt.run_frame(input, 33333);
    return g_log;
  }
  Probe& get(const std::string& tag) {
    for (auto& o : t.rt.objects()) {
      auto* p = dynamic_cast<Probe*>(o.get());
      if (p && p->tag == tag && !p->removed()) return *p;
    }
    throw std::runtime_error("no probe " + tag);
  }
  TestContext t{two_screens()};
};

TEST_F(RuntimeTest, ScreenEntryCreatesObjectsThenStartsThem) {
  t.rt.start("one");
  // Creation runs at once (tags are set after it, so it logs the default tag).
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:create", "p:create", "a:start", "b:start"}));
}

TEST_F(RuntimeTest, PhasesRunInTheirOrderWithinAFrame) {
  t.rt.start("one");
  Probe& a = get("a");
  a.timers[2] = 1;
  a.vertical_speed = 5;
  t.rt.create<Wall>(0, 0);
  double y_in_step = -1;
  a.act = [&](Context&, const std::string& what) {
    if (what == "step") y_in_step = a.y;
  };
  InputFrame input;
  input.back_key = true;
  input.touches.push_back({0, TouchChange::Kind::kDown, 0, 0, TouchSpace::kScenePlane});
  const auto log = frame(input);
  const std::vector<std::string> expected{"a:begin", "b:begin",   "a:timer2", "a:back",
                                          "b:back",  "a:press",   "a:held",   "a:step",
                                          "b:step",  "a:contact", "a:draw",   "b:draw"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(y_in_step, 0) << "the engine moves objects after the step handlers";
  EXPECT_EQ(a.y, 5);
}

TEST_F(RuntimeTest, TouchesAreSeenAsPressOnlyInTheFrameTheyGoDown) {
  t.rt.start("one");
  InputFrame down;
  down.touches.push_back({1, TouchChange::Kind::kDown, 100, 100, TouchSpace::kScenePlane});
  // A fifth finger is not one of the four devices and is never seen.
  down.touches.push_back({4, TouchChange::Kind::kDown, 0, 0, TouchSpace::kScenePlane});
  auto log = frame(down);
  EXPECT_NE(std::find(log.begin(), log.end(), "b:press"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "a:press"), log.end());
  EXPECT_TRUE(t.rt.touches().device(1).went_down);

  log = frame();
  EXPECT_EQ(std::find(log.begin(), log.end(), "b:press"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "b:held"), log.end());
  EXPECT_FALSE(t.rt.touches().device(1).went_down);

  InputFrame up;
  up.touches.push_back({1, TouchChange::Kind::kUp, 100, 100, TouchSpace::kScenePlane});
  log = frame(up);
  EXPECT_NE(std::find(log.begin(), log.end(), "b:release"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "b:held"), log.end());
}

TEST_F(RuntimeTest, ObjectCreatedDuringAPhaseJoinsFromTheNextPhase) {
  t.rt.start("one");
  get("a").act = [](Context& ctx, const std::string& what) {
    if (what == "step") probe(ctx.rt, "n");
  };
  const auto log = frame();
  const std::vector<std::string> expected{"a:begin", "b:begin", "a:step", "p:create",
                                          "b:step",  "a:draw",  "b:draw", "n:draw"};
  EXPECT_EQ(log, expected);
}

TEST_F(RuntimeTest, RemovedObjectRunsNoFurtherHandlerButItsRemoverFinishes) {
  t.rt.start("one");
  bool finished = false;
  get("a").act = [&](Context& ctx, const std::string& what) {
    if (what != "step") return;
    Probe& b = get("b");
    ctx.rt.remove(b);
    ctx.rt.remove(get("a"));
    finished = true;
  };
  const auto log = frame();
  EXPECT_TRUE(finished);
  EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "b:begin", "a:step"}));
  EXPECT_EQ(t.rt.live_count(kProbe), 0u);
  EXPECT_TRUE(t.rt.instances(kProbe).empty()) << "removed objects are swept at the frame's end";
}

TEST_F(RuntimeTest, ScreenRequestTakesEffectWhenItsHandlerReturns) {
  t.rt.start("one");
  bool after_request = false;
  get("a").act = [&](Context& ctx, const std::string& what) {
    if (what != "step") return;
    ctx.rt.goto_screen("two");
    after_request = true;
    EXPECT_EQ(ctx.rt.screen(), "one") << "the request waits for the handler to return";
  };
  const auto log = frame();
  EXPECT_TRUE(after_request);
  const std::vector<std::string> expected{"a:begin", "b:begin",  "a:step",  "a:end",
                                          "b:end",   "p:create", "c:start", "c:draw"};
  EXPECT_EQ(log, expected) << "b's step never runs; the new screen is drawn in the same frame";
  EXPECT_EQ(t.rt.screen(), "two");
}

TEST_F(RuntimeTest, FirstOfTwoRequestsInAFrameWins) {
  t.rt.start("one");
  get("a").act = [](Context& ctx, const std::string& what) {
    if (what == "back") ctx.rt.goto_screen("two");
  };
  get("b").act = [](Context& ctx, const std::string& what) {
    if (what == "step") ctx.rt.end_game();
  };
  InputFrame input;
  input.back_key = true;
  EXPECT_EQ(t.rt.run_frame(input, 33333), FrameOutcome::kRunning);
  EXPECT_EQ(t.rt.screen(), "two");
  EXPECT_FALSE(t.rt.ended());
}

TEST_F(RuntimeTest, RequestsMadeWhileAScreenEndsAreDropped) {
  t.rt.start("one");
  get("a").act = [](Context& ctx, const std::string& what) {
    if (what == "step") ctx.rt.goto_screen("two");
    if (what == "end") ctx.rt.goto_screen("one");
  };
  frame();
  EXPECT_EQ(t.rt.screen(), "two");
}

TEST_F(RuntimeTest, EndingTheGameRunsScreenEndAndStopsTheFrames) {
  t.rt.start("one");
  get("b").act = [](Context& ctx, const std::string& what) {
    if (what == "begin") ctx.rt.end_game();
  };
  const auto log = frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "b:begin", "a:end", "b:end"}));
  EXPECT_TRUE(t.rt.ended());
  EXPECT_EQ(t.rt.run_frame({}, 33333), FrameOutcome::kGameEnded);
}

TEST_F(RuntimeTest, ContactHandlerMayCreateAnObjectOfAHigherNumberedType) {
  t.rt.start("one");
  t.rt.create<Wall>(0, 0);
  t.rt.create<Wall>(2, 0);
  const std::vector<Object*>* walls_before = nullptr;
  const std::vector<Object*>* walls_after = nullptr;
  get("a").act = [&](Context& ctx, const std::string& what) {
    if (what != "contact" || walls_before) return;
    // The engine is walking the walls' list while this handler runs.
    walls_before = &ctx.rt.instances(kWall);
    ctx.rt.create<Spark>(0, 0);
    walls_after = &ctx.rt.instances(kWall);
  };
  const auto log = frame();
  EXPECT_EQ(walls_after, walls_before) << "the list being walked moved";
  const std::vector<std::string> expected{"a:begin", "b:begin",   "a:step",
                                          "b:step",  "a:contact", "a:contact",
                                          "a:draw",  "b:draw",    "spark:draw"};
  EXPECT_EQ(log, expected) << "a meets both walls, and the spark joins from the draw";
  EXPECT_EQ(t.rt.live_count(kSpark), 1u);
  EXPECT_NE(t.rt.first<Spark>(), nullptr);
}

TEST(RuntimeTypes, AreAddedOnceEachBeforeAnyObjectExists) {
  TestContext t{two_screens()};
  t.rt.add<Probe>();
  EXPECT_EQ(t.rt.type_name(kProbe), "Probe");
  EXPECT_EQ(t.rt.type_name(kWall), "?");
  EXPECT_THROW(t.rt.add<Probe>(), std::logic_error) << "two types under one number";
  EXPECT_THROW(t.rt.create<Wall>(0, 0), std::logic_error) << "a type never added";
  EXPECT_THROW(t.rt.create(kWall, 0, 0), std::logic_error) << "a type never added";
  EXPECT_TRUE(t.rt.instances(kWall).empty());
  t.rt.start("one");
  EXPECT_THROW(t.rt.add<Wall>(), std::logic_error) << "added once objects exist";
  EXPECT_EQ(t.rt.live_count(kProbe), 2u);
  EXPECT_NE(dynamic_cast<Probe*>(&t.rt.create(kProbe, 0, 0)), nullptr) << "built by its factory";
}

TEST_F(RuntimeTest, TimerRunsOutAfterItsFrames) {
  t.rt.start("one");
  get("a").timers[0] = 3;
  int fired_in = 0;
  for (int f = 1; f <= 5; ++f) {
    const auto log = frame();
    if (std::find(log.begin(), log.end(), "a:timer0") != log.end()) {
      EXPECT_EQ(fired_in, 0) << "a timer runs out once";
      fired_in = f;
    }
  }
  EXPECT_EQ(fired_in, 3);
}

// Timers as a frame finds them on probe a, and the frames (1 to 3) in which each one runs out.
struct TimerCase {
  const char* name;
  std::array<int, kTimerCount> set;
  std::array<int, kTimerCount> runs_out_in;  // 0: never
};

class TimerCases : public RuntimeTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerCases, EachTimerRunsOutWhateverTheOthersHold) {
  const TimerCase& c = GetParam();
  t.rt.start("one");
  get("a").timers = c.set;
  std::array<int, kTimerCount> ran_out_in{};
  for (int f = 1; f <= 3; ++f) {
    for (const std::string& h : frame()) {
      for (int timer = 0; timer < kTimerCount; ++timer) {
        if (h == "a:timer" + std::to_string(timer)) {
          EXPECT_EQ(ran_out_in[timer], 0) << "timer " << timer << " ran out twice";
          ran_out_in[timer] = f;
        }
      }
    }
  }
  EXPECT_EQ(ran_out_in, c.runs_out_in);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimerCases,
    ::testing::Values(
        TimerCase{"NoneSet", {-1, -1, -1, -1}, {0, 0, 0, 0}},
        TimerCase{"OnlyTheLast", {-1, -1, -1, 2}, {0, 0, 0, 2}},
        TimerCase{"EveryOne", {3, 1, 2, 1}, {3, 1, 2, 1}},
        // Any negative count is "not set", however far below zero.
        TimerCase{"AmongFarNegatives", {-7, 2, std::numeric_limits<int>::min(), -2}, {0, 2, 0, 0}},
        // A timer at zero counts down past its end without running out.
        TimerCase{"AtZero", {0, -1, 1, -1}, {0, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<TimerCase>& param) { return param.param.name; });

TEST_F(RuntimeTest, ATimerSetWhileTimersRunCountsDownWhenItsObjectsTurnComes) {
  t.rt.start("one");
  Probe& a = get("a");
  Probe& b = get("b");
  a.timers[0] = 1;
  a.act = [&](Context&, const std::string& what) {
    if (what != "timer0") return;
    a.timers[2] = 1;  // a's own later timer: its turn in this pass is still to come
    b.timers[1] = 1;  // b, after a: its turn is still to come as well
  };
  b.act = [&](Context&, const std::string& what) {
    if (what == "timer1") a.timers[3] = 1;  // a had its turn: this one counts from the next frame
  };
  const auto timers_of = [](const std::vector<std::string>& log) {
    std::vector<std::string> timers;
    for (const std::string& h : log) {
      if (h.find(":timer") != std::string::npos) timers.push_back(h);
    }
    return timers;
  };
  EXPECT_EQ(timers_of(frame()), (std::vector<std::string>{"a:timer0", "a:timer2", "b:timer1"}));
  EXPECT_EQ(timers_of(frame()), std::vector<std::string>{"a:timer3"});
}

TEST_F(RuntimeTest, AScreenRequestFromATimerEndsThePass) {
  t.rt.start("one");
  get("a").timers[0] = 1;
  get("b").timers[0] = 1;
  get("a").act = [](Context& ctx, const std::string& what) {
    if (what == "timer0") ctx.rt.goto_screen("two");
  };
  const auto log = frame();
  const std::vector<std::string> expected{"a:begin", "b:begin",  "a:timer0", "a:end",
                                          "b:end",   "p:create", "c:start",  "c:draw"};
  EXPECT_EQ(log, expected) << "b's timer never runs out";
}

// Handles nothing but its timers, so that no phase before the timers' runs it.
class Ticker final : public Object {
 public:
  static constexpr TypeId kType = 3;
  static constexpr std::string_view kName = "Ticker";
  void on_timer(Context&, int timer) override { g_log.push_back("tick" + std::to_string(timer)); }
};

TEST(RuntimeTimers, ARequestMadeBetweenFramesIsCarriedOutAfterTheFirstObjectsTimers) {
  TestContext t{{{"one",
                  [](Context& ctx) {
                    ctx.rt.create<Ticker>(0, 0);  // no timer set
                    ctx.rt.create<Ticker>(0, 0).timers[1] = 1;
                  }},
                 {"two", [](Context&) {}}}};
  t.rt.add<Ticker>();
  t.rt.start("one");
  g_log.clear();
  t.rt.goto_screen("two");
  t.rt.run_frame({}, 33333);
  EXPECT_EQ(t.rt.screen(), "two");
  EXPECT_EQ(g_log, std::vector<std::string>{}) << "the second ticker's timer never runs out";
}

TEST_F(RuntimeTest, TheEngineMovesEveryLiveObjectOnceAndJudgesContactsWhereItMoved) {
  t.rt.start("one");
  Probe& a = get("a");                        // a listener at (0, 0), standing still
  Wall& toward_a = t.rt.create<Wall>(0, 30);  // comes from below into a's footprint
  toward_a.vertical_speed = -25;
  Wall& bare = t.rt.create<Wall>(300, 0);  // no footprint, but it moves all the same
  bare.footprint.reset();
  bare.vertical_speed = 2;
  Wall& waiting = t.rt.create<Wall>(200, 0);  // where the newcomer will arrive
  // Removed before the engine moves anything: they stay where they were until they are gone.
  Probe& gone = probe(t.rt, "gone", 400, 0);
  Wall& gone_wall = t.rt.create<Wall>(500, 0);
  gone.vertical_speed = gone_wall.vertical_speed = 7;
  std::vector<double> gone_at;
  Probe* newcomer = nullptr;
  a.act = [&](Context& ctx, const std::string& what) {
    if (what == "draw" && gone_at.empty()) gone_at = {gone.y, gone_wall.y};
    if (what != "step" || newcomer) return;
    ctx.rt.remove(gone);
    ctx.rt.remove(gone_wall);
    // Created during the step, above the waiting wall: the engine moves it into it.
    newcomer = &probe(ctx.rt, "new", 200, -30);
    newcomer->vertical_speed = 25;
  };
  const auto log = frame();
  ASSERT_NE(newcomer, nullptr);
  EXPECT_EQ(toward_a.y, 5);
  EXPECT_EQ(bare.y, 2);
  EXPECT_EQ(waiting.y, 0);
  EXPECT_EQ(newcomer->y, -5);
  EXPECT_EQ(gone_at, (std::vector<double>{0, 0}));
  const auto ran = [&](const std::string& handler) {
    return std::find(log.begin(), log.end(), handler) != log.end();
  };
  EXPECT_TRUE(ran("a:contact")) << "a meets the wall that moved into it";
  EXPECT_TRUE(ran("new:contact")) << "the newcomer meets the wall it moved into";
  EXPECT_FALSE(ran("b:contact"));
  EXPECT_EQ(t.rt.live_count(kProbe), 3u);
  // The next frame moves each of them once more, from where it stands.
  frame();
  EXPECT_EQ(toward_a.y, -20);
  EXPECT_EQ(bare.y, 4);
  EXPECT_EQ(newcomer->y, 20);
}

TEST_F(RuntimeTest, FootprintsOverlapOnlyWhenTheyShareArea) {
  t.rt.start("one");
  Probe& a = get("a");
  Wall& w = t.rt.create<Wall>(10, 0);  // edges touch at x = 5
  EXPECT_FALSE(t.rt.overlaps_type(a, kWall));
  auto log = frame();
  EXPECT_EQ(std::find(log.begin(), log.end(), "a:contact"), log.end());
  w.x = 9.5;
  EXPECT_TRUE(t.rt.overlaps_type(a, kWall));
  log = frame();
  EXPECT_NE(std::find(log.begin(), log.end(), "a:contact"), log.end());
}

// Probe a at (0, 0) with its 10-unit square, asked about a wall placed as the case says.
struct OverlapCase {
  const char* name;
  double x;
  double y;
  std::optional<Footprint> footprint;
  double x_scale;
  bool removed;
  bool overlaps;
};

class OverlapCases : public RuntimeTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapCases, AWallOverlapsAOnlyWhereTheirBoxesShareArea) {
  const OverlapCase& c = GetParam();
  t.rt.start("one");
  // A second wall far away, created first, so that the query passes over another wall as well.
  t.rt.create<Wall>(-5000, -5000);
  Wall& w = t.rt.create<Wall>(c.x, c.y);
  w.footprint = c.footprint;
  w.x_scale = c.x_scale;
  if (c.removed) t.rt.remove(w);
  EXPECT_EQ(t.rt.overlaps_type(get("a"), kWall), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OverlapCases,
    ::testing::Values(
        OverlapCase{"Across", 3, 4, centred_square(10), 1, false, true},
        // Far up the same column, as a note is from its lane's target.
        OverlapCase{"FarAbove", 0, -3000, centred_square(10), 1, false, false},
        OverlapCase{"JustAbove", 0, -10, centred_square(10), 1, false, false},
        OverlapCase{"JustBelow", 0, 10, centred_square(10), 1, false, false},
        OverlapCase{"AtTheSameHeightBeside", 10, 0, centred_square(10), 1, false, false},
        OverlapCase{"TallReachingDown", 0, -600, Footprint{-5, 0, 5, 596}, 1, false, true},
        // To the right of its origin at (20, 0), mirrored to the left into a.
        OverlapCase{"MirroredOver", 20, 0, Footprint{0, -5, 16, 5}, -1, false, true},
        OverlapCase{"MirroredAway", -20, 0, Footprint{0, -5, 16, 5}, -1, false, false},
        OverlapCase{"Unmirrored", -20, 0, Footprint{0, -5, 16, 5}, 1, false, true},
        OverlapCase{"WithoutAFootprint", 0, 0, std::nullopt, 1, false, false},
        OverlapCase{"Removed", 0, 0, centred_square(10), 1, true, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return param.param.name; });

TEST_F(RuntimeTest, AnObjectNeverOverlapsItselfNorWithoutAFootprint) {
  t.rt.start("one");
  Probe& a = get("a");
  EXPECT_FALSE(t.rt.overlaps_type(a, kProbe)) << "b is far away, and a is not counted";
  probe(t.rt, "c", 2, 2);
  EXPECT_TRUE(t.rt.overlaps_type(a, kProbe));
  a.footprint.reset();
  EXPECT_FALSE(t.rt.overlaps_type(a, kProbe));
  EXPECT_FALSE(t.rt.overlaps_type(get("c"), -1)) << "a number no type was added under";
}

TEST_F(RuntimeTest, MirroredObjectAnswersTouchesOverItsMirroredFootprint) {
  t.rt.start("one");
  Probe& a = get("a");
  a.footprint = Footprint{0, -5, 40, 5};  // to the right of its origin
  a.x_scale = -1;                         // so, mirrored, to the left
  InputFrame left;
  left.touches.push_back({0, TouchChange::Kind::kDown, -20, 0, TouchSpace::kScenePlane});
  auto log = frame(left);
  EXPECT_NE(std::find(log.begin(), log.end(), "a:press"), log.end());
  InputFrame right;
  right.touches.push_back({0, TouchChange::Kind::kUp, -20, 0, TouchSpace::kScenePlane});
  right.touches.push_back({0, TouchChange::Kind::kDown, 20, 0, TouchSpace::kScenePlane});
  log = frame(right);
  EXPECT_EQ(std::find(log.begin(), log.end(), "a:press"), log.end());
}

// One frame's touch handlers over probe a at (0, 0) and probe b at (100, 100), after a frame
// that may have left a finger down on b.
struct TouchCase {
  const char* name;
  bool finger_on_b_before;  // device 0 went down on b in the frame before
  std::vector<TouchChange> changes;
  std::vector<std::string> handlers;  // the press, release and held handlers that run, in order
};

TouchChange down_at(double x, double y, int device = 0) {
  return {device, TouchChange::Kind::kDown, x, y, TouchSpace::kScenePlane};
}
TouchChange move_to(double x, double y) {
  return {0, TouchChange::Kind::kMove, x, y, TouchSpace::kScenePlane};
}
TouchChange up_at(double x, double y) {
  return {0, TouchChange::Kind::kUp, x, y, TouchSpace::kScenePlane};
}
TouchChange lift() { return {0, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition}; }

class TouchCases : public RuntimeTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchCases, PressReleaseAndHeldFollowTheFinger) {
  const TouchCase& c = GetParam();
  t.rt.start("one");
  if (c.finger_on_b_before) frame({{down_at(100, 100)}, false});
  std::vector<std::string> touch_handlers;
  for (const std::string& h : frame({c.changes, false})) {
    if (h.ends_with("press") || h.ends_with("release") || h.ends_with("held")) {
      touch_handlers.push_back(h);
    }
  }
  EXPECT_EQ(touch_handlers, c.handlers);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TouchCases,
    ::testing::Values(
        TouchCase{"DownIsPressAndHeld", false, {down_at(100, 100)}, {"b:press", "b:held"}},
        TouchCase{"StayingDownIsHeldOnly", true, {}, {"b:held"}},
        // A quick tap, down and up between two frames, still works a held control.
        TouchCase{"DownAndUpWithinAFrameIsPressReleaseAndHeld",
                  false,
                  {down_at(100, 100), up_at(100, 100)},
                  {"b:press", "b:release", "b:held"}},
        TouchCase{"DownThenUpWithNoPositionLiftsWhereItWent",
                  false,
                  {down_at(100, 100), lift()},
                  {"b:press", "b:release", "b:held"}},
        // A lift with no position happens where the finger last was, not at the plane's origin.
        TouchCase{"LiftWithNoPositionReleasesWhereTheFingerWas", true, {lift()}, {"b:release"}},
        TouchCase{
            "LiftAfterAMoveReleasesWhereItMovedTo", true, {move_to(0, 0), lift()}, {"a:release"}},
        TouchCase{"AMoveKeepsItHeldWhereItIsNow", true, {move_to(0, 0)}, {"a:held"}},
        // The press is judged where the finger went down, even if it slid before the frame.
        TouchCase{"ADragWithinAFramePressesWhereItWentDown",
                  false,
                  {down_at(100, 100), move_to(0, 0), up_at(0, 0)},
                  {"b:press", "a:release", "a:held"}},
        TouchCase{"AFifthFingerIsNeverSeen", false, {down_at(0, 0, 4)}, {}}),
    [](const ::testing::TestParamInfo<TouchCase>& param) { return param.param.name; });

}  // namespace
}  // namespace trastes
