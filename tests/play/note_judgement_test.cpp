/*
 * Plays songs frame by frame and checks what a touch does to a note before, during and after its
 * overlap with the target, and how far notes travel in a frame. The tests run the game to just
 * short of the position they need, send a frame with or without a touch, then read the globals,
 * the note's own state and the logged events. A note moves before it is judged, so a touch is
 * aimed at where the note will be after the coming frame. Each test builds its own game, so counts
 * from one cannot reach another.
 */
#include <gtest/gtest.h>

#include "play/camara.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;
using testing::JsonValue;

constexpr double kOverlapTop = 630;  // a note overlaps its target while 630 < y < 810
constexpr double kOverlapBottom = 810;

// Events of `kind` in lane `lane`.
std::size_t lane_events(const GameFixture& f, const std::string& kind, int lane) {
  const auto all = f.events(kind);
  return static_cast<std::size_t>(std::count_if(
      all.begin(), all.end(), [&](const JsonValue& e) { return e["lane"].integer() == lane; }));
}

// Runs frames until the next note of `lane` will overlap its target after one more move.
LaneNote* arrive(GameFixture& f, int lane) {
  LaneNote* note = nullptr;
  // The move of one nominal frame: pixels per tick times ticks per second, over frames per second.
  // For song 2 that is 20 * 27 / 30 = 18 px.
  const double step = f.g().velocidad * f.g().desired_fps / f.game.runtime().frame_rate();
  EXPECT_TRUE(f.run_until([&] {
    // Looked up again on each pass, because the lane's next note can change as earlier ones go by.
    // A null result just keeps the run going.
    note = f.next_note(lane);
    return note && note->y + step > kOverlapTop;
  }));
  return note;
}

TEST(NoteJudgement, TouchInTheFrameOfTheFirstOverlapHits) {
  GameFixture f(1);
  LaneNote* note = arrive(f, 1);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->entro, 0);
  // Song 1 moves 16 px per frame, so a note at 620 has to be touched at 636, where the coming
  // frame puts it.
  const double y = note->y + 16;
  const double avance = f.g().Avance;
  // Copied beforehand because a hit removes the note; afterwards it is looked up by id, not
  // through the pointer.
  const ObjectId id = note->id();
  f.frame(GameFixture::down(96, y));
  EXPECT_FALSE(f.exists(id));
  EXPECT_EQ(f.g().ContadorAciertos, 1);
  // One note of song 1 is worth 870 / 127, about 6.85, on either bar. A hit moves both bars in its
  // own frame, without waiting for the remover.
  EXPECT_DOUBLE_EQ(f.g().AvanceAcierto, kBarStart + 870.0 / 127);
  EXPECT_DOUBLE_EQ(f.g().Avance, avance + 870.0 / 127);
  EXPECT_EQ(f.g().efecto, 1);
  EXPECT_GE(f.g().hue, 1);
  EXPECT_LT(f.g().hue, 256);
  const auto hits = f.events("hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]["lane"].integer(), 1) << hits[0];
  EXPECT_EQ(hits[0]["hits"].integer(), 1) << hits[0];
  EXPECT_EQ(f.mixer.gain(0), 1) << "a hit brings the guitar track back";
}

TEST(NoteJudgement, FingerHeldFromBeforeNeverHitsAndTheNoteIsMissed) {
  GameFixture f(1);
  f.frame(GameFixture::down(96, 720));  // held on the target before any note arrives
  LaneNote* note = arrive(f, 1);
  ASSERT_NE(note, nullptr);
  const ObjectId id = note->id();
  // No new press comes after the first frame. The note enters the overlap, leaves it at 810 and
  // becomes inactive, but is still alive, so the checks below can read it.
  ASSERT_TRUE(f.run_until([&] { return note->activo == 0; }, 200));
  EXPECT_EQ(note->id(), id);
  EXPECT_EQ(note->entro, 1);
  EXPECT_EQ(note->salio, 1);
  EXPECT_GE(note->y, kOverlapBottom);
  EXPECT_EQ(f.g().ContadorAciertos, 0);
  EXPECT_EQ(f.mixer.gain(0), 0) << "a miss silences the guitar track";
  EXPECT_EQ(lane_events(f, "miss", 1), 1u);
}

TEST(NoteJudgement, TouchOnANoteAwayFromItsTargetDoesNothing) {
  GameFixture f(1);
  LaneNote* note = nullptr;
  ASSERT_TRUE(f.run_until([&] {
    note = f.next_note(1);
    return note && note->y > 300;
  }));
  // The note is at most one step past 300 here, so the touch lands on it near 330, far short of
  // the overlap at 630.
  f.frame(GameFixture::down(96, note->y + 16));
  EXPECT_FALSE(note->removed());
  EXPECT_EQ(note->acierto, 1);
  EXPECT_EQ(note->activo, 1);
  EXPECT_EQ(f.g().ContadorAciertos, 0);
}

TEST(NoteJudgement, MissedNoteIgnoresLaterTouchesAndStillCountsAtTheRemover) {
  GameFixture f(1);
  LaneNote* note = arrive(f, 1);
  ASSERT_TRUE(f.run_until([&] { return note->activo == 0; }, 200));
  const double avance = f.g().Avance;
  f.frame(GameFixture::down(96, note->y + 16));
  EXPECT_FALSE(note->removed());
  EXPECT_EQ(f.g().ContadorAciertos, 0);
  const ObjectId id = note->id();
  ASSERT_TRUE(f.run_until(
      [&] {
        const auto live = f.notes(1);
        // Compares ids because the note's pointer may no longer be valid once the remover has
        // taken it.
        return std::none_of(live.begin(), live.end(), [&](LaneNote* n) { return n->id() == id; });
      },
      100));
  // The late touch added nothing: this single step comes from the remover. The equality also needs
  // no other note, of any lane, to be counted during the wait.
  EXPECT_DOUBLE_EQ(f.g().Avance, avance + 870.0 / 127);
  EXPECT_EQ(lane_events(f, "passed", 1), 1u);
}

TEST(NoteJudgement, NotesMoveByRealTimeNotByFrames) {
  struct Case {
    int song;
    std::int64_t elapsed_us;
    double expected_px;
  };
  const Case cases[] = {
      {3, 100000, 60},  // a 100 ms frame at 30 ticks per second: 3 ticks of 20 px
      {2, 33333, 18},   // song 2: 27 ticks per second at 30 frames, 0.9 tick of 20 px
      {1, 37037, 16},   // song 1: one tick of 16 px per frame at 27
      {5, 0, 0},        // a frame of no time moves nothing
  };
  for (const Case& c : cases) {
    GameFixture f(c.song);
    f.frames(3);
    LaneNote* note = f.notes(1).front();
    const double before = note->y;
    f.frame({}, c.elapsed_us);
    // Times are whole microseconds, so distances fall slightly short: 37037 us at 27 ticks per
    // second is 0.999999 tick, or 15.99998 px.
    EXPECT_NEAR(note->y - before, c.expected_px, 1e-3) << "song " << c.song;
    EXPECT_NEAR(f.game.runtime().first<Camara>()->frame_delta, c.expected_px / f.g().velocidad,
                1e-4);
  }
}

TEST(NoteJudgement, JudgementRunsInAFrameOfNoTime) {
  GameFixture f(3);
  LaneNote* note = arrive(f, 2);
  ASSERT_NE(note, nullptr);
  f.frame();  // now it overlaps
  ASSERT_GT(note->y, kOverlapTop);
  // No step is added to the touch, since a frame of no time leaves the note where it is.
  const double y = note->y;
  const ObjectId id = note->id();
  f.frame(GameFixture::down(240, y), 0);
  EXPECT_FALSE(f.exists(id));
  EXPECT_EQ(f.g().ContadorAciertos, 1);
}

TEST(NoteJudgement, NoteThatCrossesItsTargetBetweenTwoFramesIsNeverJudged) {
  GameFixture f(4);  // 24 px per tick: a 300 ms frame moves 216 px, past the 180 px window
  LaneNote* note = nullptr;
  ASSERT_TRUE(f.run_until([&] {
    note = f.next_note(1);
    // Stops with y between 570 and 594. The plain frame below brings it to between 594 and 618,
    // still above the window, and 216 px more puts it past 810.
    return note && note->y + 24 > 594;
  }));
  f.frame();
  ASSERT_LE(note->y, kOverlapTop);
  const auto sounds_before = f.events("sound").size();
  f.frame({}, 300000);
  EXPECT_GE(note->y, kOverlapBottom);
  EXPECT_EQ(note->entro, 0);
  EXPECT_EQ(note->activo, 1);
  const ObjectId id = note->id();
  ASSERT_TRUE(f.run_until(
      [&] {
        const auto live = f.notes(1);
        return std::none_of(live.begin(), live.end(), [&](LaneNote* n) { return n->id() == id; });
      },
      100));
  const auto sounds = f.events("sound");
  // Neither the jump nor the removal may log a sound: a note that was not judged must not silence
  // the guitar as a miss does.
  for (std::size_t i = sounds_before; i < sounds.size(); ++i) {
    ADD_FAILURE() << "the guitar's gain changed: " << sounds[i];
  }
}

TEST(NoteJudgement, OneTouchHitsEveryNoteLyingOnTheSpot) {
  GameFixture f(7);
  // Find a spot of lane 2 holding three notes.
  std::map<double, int> at;
  for (LaneNote* n : f.notes(2)) ++at[n->y];
  // The map is ordered by y and notes travel towards larger y, so this picks the triple that
  // arrives last in the lane.
  const auto triple = std::find_if(at.begin(), at.end(), [](auto& e) { return e.second == 3; });
  ASSERT_NE(triple, at.end());
  const double start_y = triple->first;
  LaneNote* first = nullptr;
  for (LaneNote* n : f.notes(2)) {
    // The positions match exactly because no frame has run yet. Whichever of the three is kept
    // will do, as they move together.
    if (n->y == start_y) first = n;
  }
  ASSERT_TRUE(f.run_until([&] { return first->y + 20 > kOverlapTop; }));
  // Read just before the touch, because earlier notes have already gone by and moved the passed
  // bar.
  const double hits = f.g().ContadorAciertos;
  const double avance = f.g().Avance;
  f.frame(GameFixture::down(240, first->y + 20));
  EXPECT_EQ(f.g().ContadorAciertos, hits + 3);
  EXPECT_DOUBLE_EQ(f.g().Avance, avance + 3 * 870.0 / 384);
}

TEST(NoteJudgement, TouchesOnAnyOfTheFourDevicesCount) {
  for (int device = 0; device < kTouchDevices; ++device) {
    GameFixture f(1);
    LaneNote* note = arrive(f, 1);
    f.frame(GameFixture::down(96, note->y + 16, device));
    EXPECT_EQ(f.g().ContadorAciertos, 1) << "device " << device;
  }
}

}  // namespace
}  // namespace trastes
