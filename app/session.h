#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/frame_pacer.h"
#include "app/frame_stats.h"
#include "app/host_input.h"
#include "app/script_source.h"
#include "engine/music_clock.h"
#include "engine/runtime.h"
#include "platform/draw_list.h"

namespace trastes {

class Audio;
class Game;

/// The game as every host runs it. A host calls `tick` whenever it likes with the time and
/// what it saw; the session decides whether a frame is due, runs it on the clock that follows
/// the song's music, pauses and resumes, keeps the frame statistics and takes the script's input
/// with the player's. It never waits, sleeps or blocks: the result says when to call again. The
/// one exception is the run's end, where the saves still under way are waited for, and a best
/// still waiting for a file's lock that another program holds is given a bounded wait for it.
class Session {
 public:
  /// How the host calls: at the due time (it can wait precisely), or at every refresh of its
  /// display (a browser's animation frames), when the frame starts on the refresh nearest the
  /// due time.
  enum class Pacing { kAtDue, kOnRefresh };
  struct Setup {
    Pacing pacing = Pacing::kAtDue;
    /// Microseconds of a monotonic clock, to measure the game's work; none: not measured.
    std::function<std::int64_t()> stopwatch;
    /// Takes the touches meant for what the host draws over the game (its ads) before the game
    /// sees them.
    std::function<InputFrame(InputFrame)> overlay_input;
    /// Draws a picture of `list` with what the host shows over it (its ads), before the script
    /// looks at it: a frame's, or one `between` frames. False where the host left the picture
    /// shown as it was, the same; a picture between frames is always drawn, so that a song
    /// keeps the rate of pictures it asks for. None: a host that shows no pictures, each
    /// counted as drawn.
    std::function<bool(const DrawList& list, bool between)> draw;
    /// The display's refresh rate, on a host that presents pictures between the game's frames
    /// where the player wants the motion smooth; 0: one picture a frame. A host called at every
    /// refresh follows the rate it is called at from this start.
    double refresh_hz = 0;
  };

  /// Starts the session at `start_us` of the host's clock; the first frame is a period later.
  Session(Game& game, Audio& audio, DisplaySize& display, std::int64_t start_us, Setup setup);
  Session(Game& game, Audio& audio, DisplaySize& display, std::int64_t start_us)
      : Session(game, audio, display, start_us, Setup{}) {}

  /// Makes `script` the run's input from now on: its commands up to the first that needs time
  /// run at once.
  void run_script(std::unique_ptr<ScriptSource> script);

  /// One call of the host at `now_us` of its clock.
  FrameResult tick(std::int64_t now_us, const HostInput& input);

  /// When the next frame is due, on the host's clock.
  std::int64_t next_due_us();
  /// The next frame lasts `us`, whatever the screen's rate.
  void force_next_frame(std::int64_t us) { forced_us_ = us; }
  /// The host showed the picture the last tick drew (its frame's, or one between frames), at
  /// `now_us`.
  void frame_shown(std::int64_t now_us);
  /// How far apart the pictures are meant to come now: the frame period, or less where pictures
  /// between frames are presented. What a picture's drawing must keep within.
  std::int64_t picture_period_us() const;
  /// How long the last picture took, from its start until shown (or until drawn, where the host
  /// does not say when it shows).
  std::int64_t picture_cost_us() const { return picture_cost_us_; }

  /// The time of the last frame, or of the end of the last pause: the script's present.
  std::int64_t now_us() const { return script_now_us_; }
  const FrameStats& stats() const { return stats_; }

 private:
  FrameResult result(std::int64_t next_due_us) const;
  FrameResult finish(RunEnd end);
  /// Whether a frame due at `due_us` starts at this call.
  bool starts_now(std::int64_t now_us, std::int64_t due_us) const;
  /// Runs one frame at `now_us`; `drawn` says whether the host drew a new picture of it.
  FrameOutcome run_frame(std::int64_t now_us, const InputFrame& player, bool forced, bool& drawn);
  /// Whether pictures between frames are presented now: on a host that can, on a screen where
  /// things move, when the player wants it, between frames of the screen's own rate.
  bool presents_between(bool forced) const;
  /// Pictures a frame of `period_us` is shown in: one, or as many as refreshes fit in it.
  int pictures_in(std::int64_t period_us, bool forced) const;
  /// The pictures of the frame period under way, which ends when the next frame is due at
  /// `due_us`: how many, each in a slot of equal length.
  struct Slots {
    int count;
    double us;
    /// When slot `k` begins, in a period that began at `period_start_us`.
    std::int64_t start_us(std::int64_t period_start_us, int k) const {
      return period_start_us + std::llround(static_cast<double>(k) * us);
    }
  };
  Slots slots(std::int64_t due_us, bool forced) const;
  /// When the host should call again: at the next picture's slot, or when the frame is due.
  std::int64_t next_call_us(std::int64_t due_us, bool forced) const;
  /// Draws the picture between frames whose slot `now_us` is in, unless it has been drawn or
  /// would not be shown before the next frame is due at `due_us`; `r` says whether it drew.
  void present_between(std::int64_t now_us, std::int64_t due_us, bool forced, FrameResult& r);
  /// Counts a picture drawn at `now_us` (or a frame whose picture was left as shown: `drawn`
  /// false), of a game frame or between frames, in a song or not.
  void count_picture(std::int64_t now_us, bool in_song, bool game_frame, bool drawn = true);
  /// Carries the script on from `now_us`; its end, when it ended.
  std::optional<RunEnd> resume_script(std::int64_t now_us);
  void end_pause(std::int64_t now_us);
  std::optional<std::int64_t> forced_frame_us() const;

  Game& game_;
  Audio& audio_;
  DisplaySize& display_;
  Setup setup_;
  std::unique_ptr<ScriptSource> script_;
  FramePacer pacer_;
  MusicClock clock_;
  std::int64_t last_clock_us_ = 0;
  std::optional<std::int64_t> last_music_us_;
  std::optional<std::int64_t> forced_us_;
  InputFrame player_;  // what the host saw since the last frame
  std::optional<std::int64_t> last_tick_us_;
  double refresh_us_ = 1e6 / 60;  // the display's refresh period (followed between calls when
                                  // the host calls at every refresh)
  int between_slot_ = 0;          // the last slot of this frame period passed (at due times)
  std::int64_t picture_started_us_ = 0;
  bool picture_between_ = false;      // the last picture drawn was one between frames
  std::int64_t picture_cost_us_ = 0;  // the last picture's, from its start until shown
  bool away_ = false;
  std::optional<std::int64_t> script_pause_until_us_;
  std::int64_t pause_started_us_ = 0;
  std::int64_t script_now_us_ = 0;
  bool game_ended_ = false;
  std::optional<RunEnd> script_ended_;  // a script that ended before any frame
  bool entered_song_ = false;           // the last frame entered a song
  FrameStats stats_;
};

}  // namespace trastes
