#include "app/session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/game.h"
#include "platform/audio.h"

namespace trastes {
namespace {

// How often a host standing still looks again whether the game is back.
constexpr std::int64_t kAwayPollUs = 100'000;
// How near its start a track must be heard for a step back to be the track played again.
constexpr std::int64_t kRestartedUs = 250'000;

}  // namespace

Session::Session(Game& game, Audio& audio, DisplaySize& display, std::int64_t start_us, Setup setup)
    : game_(game),
      audio_(audio),
      display_(display),
      setup_(std::move(setup)),
      pacer_(start_us),
      script_now_us_(start_us) {
  if (setup_.refresh_hz > 0) refresh_us_ = 1e6 / setup_.refresh_hz;
  last_clock_us_ = clock_.frame_time_us(start_us, std::nullopt);
}

void Session::run_script(std::unique_ptr<ScriptSource> script) {
  script_ = std::move(script);
  script_ended_ = resume_script(script_now_us_);
}

std::optional<std::int64_t> Session::forced_frame_us() const {
  if (forced_us_) return forced_us_;
  return script_ ? script_->forced_frame_us() : std::nullopt;
}

std::int64_t Session::next_due_us() {
  if (script_pause_until_us_) return *script_pause_until_us_;
  return pacer_.due_us(game_.runtime().frame_rate(), forced_frame_us());
}

bool Session::starts_now(std::int64_t now_us, std::int64_t due_us) const {
  if (setup_.pacing == Pacing::kAtDue) return now_us >= due_us;
  // A refresh closer to the due time than the next one would be.
  return static_cast<double>(now_us) >= static_cast<double>(due_us) - refresh_us_ / 2;
}

FrameResult Session::result(std::int64_t next_due_us) const {
  FrameResult r;
  r.next_due_us = next_due_us;
  r.paused = away_ || script_pause_until_us_.has_value();
  r.song_playing = game_.in_song();
  r.double_tap_as_click = game_.runtime().double_tap_as_click();
  return r;
}

FrameResult Session::finish(RunEnd end) {
  // Before the run's end is told: a best saved here is told first.
  game_.close_saves();
  if (script_) {
    script_->finish(end);
    script_.reset();
  }
  if (end == RunEnd::kGameEnded) game_ended_ = true;
  FrameResult r = result(script_now_us_);
  r.ended = end;
  return r;
}

std::optional<RunEnd> Session::resume_script(std::int64_t now_us) {
  const ScriptSource::Wait wait = script_->resume(now_us);
  switch (wait.kind) {
    case ScriptSource::Wait::Kind::kFrames:
      return std::nullopt;
    case ScriptSource::Wait::Kind::kPause:
      pause_started_us_ = now_us;
      script_pause_until_us_ = now_us + wait.pause_us;
      if (!away_) audio_.set_paused(true);
      return std::nullopt;
    case ScriptSource::Wait::Kind::kEnd:
      return wait.end;
  }
  return std::nullopt;
}

void Session::end_pause(std::int64_t now_us) {
  script_pause_until_us_.reset();
  if (!away_) audio_.set_paused(false);
  // The time paused counts for nothing: the frames and the clock go on as if it never passed.
  clock_.skip(now_us);
  pacer_.shift(now_us - pause_started_us_);
  script_now_us_ = now_us;
}

FrameResult Session::tick(std::int64_t now_us, const HostInput& in) {
  if (in.display) display_ = *in.display;
  if (last_tick_us_ && setup_.pacing == Pacing::kOnRefresh) {
    // The display's refresh, followed slowly; the gaps of a stall or a hidden page are left out.
    const auto gap = static_cast<double>(now_us - *last_tick_us_);
    if (gap > 2000 && gap < 100000) refresh_us_ += (gap - refresh_us_) * 0.1;
  }
  last_tick_us_ = now_us;
  if (game_ended_) return finish(RunEnd::kGameEnded);
  if (script_ended_) {
    const RunEnd end = *script_ended_;
    script_ended_.reset();
    return finish(end);
  }
  if (in.quit) {
    game_.runtime().end_game();
    game_.runtime().settle_outside_frame();
    return finish(RunEnd::kGameEnded);
  }

  // What the player did counts from the frame after: ticks between frames gather it.
  player_.touches.insert(player_.touches.end(), in.input.touches.begin(), in.input.touches.end());
  player_.back_key = player_.back_key || in.input.back_key;

  if (in.away != away_) {
    away_ = in.away;
    if (away_) {
      if (!script_pause_until_us_) audio_.set_paused(true);
    } else {
      if (!script_pause_until_us_) audio_.set_paused(false);
      clock_.skip(now_us);
      pacer_.restart(now_us);
      // The touch that brought the game back was not meant for it.
      player_ = {};
      return result(next_due_us());
    }
  }
  if (away_) {
    player_ = {};
    stats_.in_songs.pause();
    stats_.whole_run.pause();
    return result(now_us + kAwayPollUs);
  }

  if (script_pause_until_us_) {
    if (now_us < *script_pause_until_us_) return result(*script_pause_until_us_);
    end_pause(now_us);
    if (const auto end = resume_script(now_us)) return finish(*end);
    return result(next_due_us());
  }

  const auto forced = forced_frame_us();
  const std::int64_t due = pacer_.due_us(game_.runtime().frame_rate(), forced);
  if (!starts_now(now_us, due)) {
    FrameResult r = result(due);
    present_between(now_us, due, forced.has_value(), r);
    r.next_due_us = next_call_us(due, forced.has_value());
    return r;
  }

  const bool in_song = game_.in_song();
  const std::int64_t work_started = setup_.stopwatch ? setup_.stopwatch() : 0;
  bool drawn = false;
  const FrameOutcome outcome =
      run_frame(now_us, std::exchange(player_, {}), forced.has_value(), drawn);
  game_.retry_saves(now_us);
  const std::int64_t work_us = setup_.stopwatch ? setup_.stopwatch() - work_started : 0;
  if (setup_.stopwatch) stats_.game_us.push_back(work_us);
  between_slot_ = 0;
  if (drawn) {
    picture_started_us_ = now_us;
    picture_cost_us_ = work_us;
    picture_between_ = false;
  }
  count_picture(now_us, in_song, true, drawn);

  std::optional<RunEnd> end;
  if (outcome == FrameOutcome::kGameEnded) {
    end = RunEnd::kGameEnded;
  } else if (script_ && script_->frame_done(now_us)) {
    end = resume_script(now_us);
  }
  FrameResult r =
      end ? finish(*end) : result(next_call_us(next_due_us(), forced_frame_us().has_value()));
  r.ran = true;
  r.drawn = drawn;
  r.work_us = work_us;
  return r;
}

FrameOutcome Session::run_frame(std::int64_t now_us, const InputFrame& player, bool forced,
                                bool& drawn) {
  const std::optional<int> sound = game_.clock_sound();
  const std::optional<std::int64_t> music =
      sound ? audio_.playback_position_us(*sound) : std::nullopt;
  // A track that starts again from its beginning started during the last frame, with the chart
  // loaded: its timeline begins where that frame began. A position that steps back further in
  // is the same playback, reported unevenly.
  if (music && (!last_music_us_ || (*music < *last_music_us_ && *music < kRestartedUs))) {
    clock_.music_started(pacer_.last_us());
  }
  last_music_us_ = music;
  // The clock follows what the player hears: the sound reaches the ear the output's latency
  // after it is mixed, and the player's offset later still.
  stats_.output_latency_us = audio_.output_latency_us();
  stats_.offset_ms = game_.ajustes().ajustes().desfase_ms;
  const std::optional<std::int64_t> heard =
      music ? std::optional(*music - stats_.output_latency_us - stats_.offset_ms * 1000)
            : std::nullopt;
  const std::int64_t clock_us = clock_.frame_time_us(now_us, heard);
  const std::int64_t elapsed_us = clock_us - last_clock_us_;
  last_clock_us_ = clock_us;
  if (setup_.stopwatch) stats_.interval_us.push_back(now_us - pacer_.last_us());
  pacer_.started(now_us, forced);
  forced_us_.reset();
  script_now_us_ = now_us;

  InputFrame input = script_ ? script_->frame_input(elapsed_us) : InputFrame{};
  input.back_key = input.back_key || player.back_key;
  input.touches.insert(input.touches.end(), player.touches.begin(), player.touches.end());
  if (setup_.overlay_input) input = setup_.overlay_input(std::move(input));
  const bool in_song_before = game_.in_song();
  const FrameOutcome outcome = game_.frame(input, elapsed_us);
  drawn = !setup_.draw || setup_.draw(game_.draw_list(), false);
  entered_song_ = !in_song_before && game_.in_song();
  return outcome;
}

bool Session::presents_between(bool forced) const {
  return setup_.refresh_hz > 0 && !forced && game_.moves_between_frames() &&
         game_.ajustes().ajustes().fluido;
}

int Session::pictures_in(std::int64_t period_us, bool forced) const {
  if (!presents_between(forced)) return 1;
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(period_us) / refresh_us_)));
}

std::int64_t Session::picture_period_us() const {
  const auto forced = forced_frame_us();
  const std::int64_t period_us =
      forced ? *forced : std::llround(1e6 / std::max(1, game_.runtime().frame_rate()));
  return period_us / pictures_in(period_us, forced.has_value());
}

Session::Slots Session::slots(std::int64_t due_us, bool forced) const {
  const std::int64_t period_us = due_us - pacer_.last_us();
  const int count = pictures_in(period_us, forced);
  return {count, static_cast<double>(period_us) / static_cast<double>(count)};
}

std::int64_t Session::next_call_us(std::int64_t due_us, bool forced) const {
  // A host called at every refresh comes back at the next refresh whatever it is told.
  if (setup_.pacing == Pacing::kOnRefresh || script_pause_until_us_) return due_us;
  const Slots s = slots(due_us, forced);
  const int next = between_slot_ + 1;
  return next < s.count ? s.start_us(pacer_.last_us(), next) : due_us;
}

void Session::present_between(std::int64_t now_us, std::int64_t due_us, bool forced,
                              FrameResult& r) {
  const Slots s = slots(due_us, forced);
  if (s.count < 2) return;
  const std::int64_t last_us = pacer_.last_us();
  bool in_time = false;
  if (setup_.pacing == Pacing::kOnRefresh) {
    // Every call is a refresh of its own; a picture that takes longer than a refresh would
    // slow the refreshes the frames start on.
    in_time = static_cast<double>(picture_cost_us_) <= refresh_us_;
  } else {
    // One picture a slot, in the slot it is called in. A picture that would still be drawing
    // when the next frame is due is left out, so that the frames keep their time: on a machine
    // too slow for both, the pictures come at the frames' rate.
    int slot = static_cast<int>(static_cast<double>(now_us - last_us) / s.us);
    // On the microseconds the host is told: a call at a slot's start is in that slot.
    if (slot + 1 < s.count && s.start_us(last_us, slot + 1) <= now_us) ++slot;
    if (slot <= between_slot_ || slot >= s.count) return;
    between_slot_ = slot;
    in_time = now_us + picture_cost_us_ <= due_us;
  }
  if (!in_time) return;
  const std::int64_t work_started = setup_.stopwatch ? setup_.stopwatch() : 0;
  if (setup_.draw) setup_.draw(game_.picture_between(now_us - last_us), true);
  if (setup_.stopwatch) picture_cost_us_ = setup_.stopwatch() - work_started;
  picture_started_us_ = now_us;
  picture_between_ = true;
  count_picture(now_us, true, false);
  r.between = true;
  r.drawn = true;
}

void Session::count_picture(std::int64_t now_us, bool in_song, bool game_frame, bool drawn) {
  if (!setup_.stopwatch) return;
  stats_.whole_run.count(now_us, game_frame, drawn);
  if (in_song) {
    stats_.in_songs.count(now_us, game_frame, drawn);
  } else {
    stats_.in_songs.pause();
  }
}

void Session::frame_shown(std::int64_t now_us) {
  picture_cost_us_ = now_us - picture_started_us_;
  if (!setup_.stopwatch) return;
  if (picture_between_) {
    stats_.between_shown_us.push_back(picture_cost_us_);
    return;
  }
  stats_.shown_us.push_back(now_us - pacer_.last_us());
  if (entered_song_) stats_.song_start_us = std::max(stats_.song_start_us, stats_.shown_us.back());
}

}  // namespace trastes
