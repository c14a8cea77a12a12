/*
 * Paces the game by the browser's animation frames and measures what each frame costs. Each run
 * waits for its due time, asks the music clock how far the game should advance, merges scripted,
 * late and player input, then steps the game, draws the ads over it and shows the picture. The
 * start of the last frame, kept in page milliseconds, ties these steps together: the next due time
 * counts from it, and so does a track that has just begun. Hidden or paused time moves that start
 * forward and is skipped on the clock.
 */
#include "app/web_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/frame_output.h"
#include "app/house_ads.h"
#include "game/game.h"
#include "platform/gles/gles_renderer.h"
#include "platform/openal/openal_audio.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_input.h"
#include "platform/web/web_page.h"

namespace trastes {

WebDriver::WebDriver(WebCanvas& canvas, GlesRenderer& renderer, OpenAlAudio& audio, HouseAds& ads,
                     WebInput& input, DisplaySize& display)
    : canvas_(canvas),
      renderer_(renderer),
      audio_(audio),
      ads_(ads),
      input_(input),
      display_(display),
      started_ms_(page_now_ms()),
      last_frame_ms_(started_ms_),
      last_animation_ms_(started_ms_) {
  // The first frame's elapsed time is the difference from this reading.
  last_clock_us_ = clock_.frame_time_us(0, std::nullopt);
}

std::int64_t WebDriver::monotonic_us(double ms) const {
  return std::llround((ms - started_ms_) * 1000.0);
}

std::int64_t WebDriver::now_us() const { return monotonic_us(page_now_ms()); }

std::int64_t WebDriver::next_elapsed_us(int frame_rate) {
  // Whole microseconds, rounded down: 60 frames a second gives 16666. A rate of zero or less
  // counts as 1, which avoids dividing by zero.
  return 1000000 / std::max(1, frame_rate);
}

std::int64_t WebDriver::game_clock_us(Game& game, std::int64_t mono_us) {
  const auto& pista = game.globals().Pista;
  std::optional<std::int64_t> music;
  // Outside room3, or without a track, the position stays empty and is stored so; the next
  // position seen then counts as a new start. So does one that falls, say from 3000000 to 10000.
  if (pista && game.runtime().screen() == "room3") music = audio_.playback_position_us(*pista);
  // A track that starts again from its beginning started during the last frame, with the chart
  // loaded: its timeline begins where that frame began.
  if (music && (!last_music_us_ || *music < *last_music_us_)) {
    clock_.music_started(monotonic_us(last_frame_ms_));
  }
  last_music_us_ = music;
  return clock_.frame_time_us(mono_us, music);
}

// With a period of 16.7 ms and a frame due at 100, an animation frame at 90 is passed over and one
// at 92 is taken, since it lies within half a period of the due time.
double WebDriver::wait_until_due(double due_ms) {
  for (;;) {
    wait_for_animation_frame();
    const double now = page_now_ms();
    const double gap = now - last_animation_ms_;
    last_animation_ms_ = now;
    // The screen's own rate, followed slowly; gaps of a hidden page or a stall are left out.
    if (gap > 2 && gap < 100) animation_period_ms_ += (gap - animation_period_ms_) * 0.1;
    audio_.pump();
    if (page_hidden()) {
      // The due time was set before the page was hidden, so it no longer applies and the frame
      // starts at once.
      wait_while_hidden();
      return page_now_ms();
    }
    // Start in the animation frame closest to the due time: the next one would be later.
    if (now >= due_ms - animation_period_ms_ / 2) return now;
  }
}

void WebDriver::wait_while_hidden() {
  set_page_audio_suspended(true);
  while (page_hidden()) wait_page_ms(100);
  set_page_audio_suspended(false);
  // Input that gathered while the page was hidden must not reach the game as fresh touches.
  input_.forget_pending();
  last_frame_ms_ = page_now_ms();
  clock_.skip(monotonic_us(last_frame_ms_));
}

FrameOutcome WebDriver::run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us,
                            bool /*forced*/, const LateInput& late) {
  const double now = wait_until_due(last_frame_ms_ + static_cast<double>(elapsed_us) / 1000.0);
  const std::int64_t clock_us = game_clock_us(game, monotonic_us(now));
  const std::int64_t elapsed = clock_us - last_clock_us_;
  last_clock_us_ = clock_us;
  last_frame_ms_ = now;

  InputFrame input = scripted;
  // The late input sees the script's input and the elapsed time before the player's touches are
  // added behind them.
  if (late) late(input, elapsed);
  InputFrame player = input_.take();
  input.back_key = input.back_key || player.back_key;
  input.touches.insert(input.touches.end(), player.touches.begin(), player.touches.end());
  // The ads take their touches before the display size is refreshed below, so touches are matched
  // to the size the ads were last drawn at.
  input = ads_.take_touches(std::move(input), display_);

  display_ = canvas_.update_size();
  renderer_.set_display_size(display_);
  const double work_start = page_now_ms();
  const FrameOutcome outcome = game.frame(input, elapsed);
  // Only the game's own step is timed; the ads and the showing of the picture stay out of the
  // figures.
  const double work_ms = page_now_ms() - work_start;
  renderer_.begin_overlay();
  ads_.draw(renderer_, display_);
  renderer_.show();
  work_us_.push_back(std::llround(work_ms * 1000));
  note_page_frame(work_ms, game.runtime().screen() == "room3");
  return outcome;
}

void WebDriver::pause(double seconds) {
  set_page_audio_suspended(true);
  const double until = page_now_ms() + seconds * 1000;
  while (page_now_ms() < until) wait_for_animation_frame();
  set_page_audio_suspended(false);
  // The time paused counts for nothing: the next frame lasts one period from here.
  last_frame_ms_ = page_now_ms();
  clock_.skip(monotonic_us(last_frame_ms_));
}

std::string WebDriver::stats_summary() const {
  char text[200];
  // The fractions pick from the recorded work: 0.5 the median, 1.0 the longest frame.
  std::snprintf(text, sizeof text,
                "frames %zu: game work median %.2f ms (90%% %.2f), longest %.2f ms",
                work_us_.size(), percentile_ms(work_us_, 0.5), percentile_ms(work_us_, 0.9),
                percentile_ms(work_us_, 1.0));
  return text;
}

bool WebDriver::screenshot(const std::string& file) { return save_screenshot(renderer_, file); }

}  // namespace trastes
