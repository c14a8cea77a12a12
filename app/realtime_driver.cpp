/*
 * Runs the game in a window in real time. A frame waits for its start, reads the clock, gathers
 * scripted, late and player input, lets the ads take their touches, and then runs the game, draws
 * the overlay and presents. The frame's length comes from a clock fed with both the monotonic time
 * and the music's position. Both kinds of pause silence the audio and afterwards reset the last
 * frame's start and skip the clock, so the time spent standing still does not reach the game.
 */
#include "app/realtime_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/frame_output.h"
#include "app/house_ads.h"
#include "game/game.h"
#include "platform/gles/gles_renderer.h"
#include "platform/openal/openal_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace trastes {

RealtimeDriver::RealtimeDriver(SdlWindow& window, GlesRenderer& renderer, OpenAlAudio& audio,
                               HouseAds& ads, SdlInput& input, DisplaySize& display)
    : window_(window),
      renderer_(renderer),
      audio_(audio),
      ads_(ads),
      input_(input),
      display_(display),
      started_(Clock::now()),
      last_frame_(started_),
      last_start_(started_) {
  last_clock_us_ = clock_.frame_time_us(0, std::nullopt);
}

std::int64_t RealtimeDriver::monotonic_us(Clock::time_point t) const {
  return std::chrono::duration_cast<std::chrono::microseconds>(t - started_).count();
}

// The music's position counts only on the screen "room3" with a track set; elsewhere the clock
// gets the monotonic time alone. A position lower than the last one, say 5000 us after 90000000,
// means the track began again. This must run before `last_frame_` moves on, since it needs the
// previous frame's start.
std::int64_t RealtimeDriver::game_clock_us(Game& game, std::int64_t mono_us) {
  const auto& pista = game.globals().Pista;
  std::optional<std::int64_t> music;
  if (pista && game.runtime().screen() == "room3") music = audio_.playback_position_us(*pista);
  // A track that starts again from its beginning started during the last frame, with the chart
  // loaded: its timeline begins where that frame began.
  if (music && (!last_music_us_ || *music < *last_music_us_)) {
    clock_.music_started(monotonic_us(last_frame_));
  }
  last_music_us_ = music;
  return clock_.frame_time_us(mono_us, music);
}

std::int64_t RealtimeDriver::next_elapsed_us(int frame_rate) {
  // Whole microseconds, rounded down: 60 frames a second give 16666. A rate of 0 or less is
  // treated as 1, which avoids dividing by zero.
  return 1000000 / std::max(1, frame_rate);
}

std::int64_t RealtimeDriver::now_us() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
}

FrameOutcome RealtimeDriver::run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us,
                                 bool /*forced*/, const LateInput& late) {
  // Sleep most of the wait, then spin the last moment: sleeps overshoot by up to a millisecond.
  const auto start = last_frame_ + std::chrono::microseconds(elapsed_us);
  // With 16 ms left it sleeps 15 and spins the last one; with 2 ms or less it only spins.
  if (const auto early = start - Clock::now(); early > std::chrono::milliseconds(2)) {
    std::this_thread::sleep_for(early - std::chrono::milliseconds(1));
  }
  while (Clock::now() < start) {
  }
  const auto now = Clock::now();
  const std::int64_t clock_us = game_clock_us(game, monotonic_us(now));
  // The game advances by the clock's difference, which can differ from the `elapsed_us` that was
  // waited for.
  const std::int64_t elapsed = clock_us - last_clock_us_;
  last_clock_us_ = clock_us;
  // The real start, not the planned one: a frame that starts 3 ms late moves the next start by 3
  // ms instead of being caught up with a short frame.
  last_frame_ = now;

  bool quit = false;
  SDL_Event event;
  input_.set_double_click_is_click(game.runtime().double_tap_as_click());
  while (SDL_PollEvent(&event)) quit = input_.handle(event, display_) || quit;
  if (input_.paused() && !quit) {
    wait_while_paused();
    // Starts the frame over with a fresh wait. `late` has not been called yet and `scripted` is
    // unchanged, so the script's input is neither lost nor applied twice.
    return run(game, scripted, elapsed_us, false, late);
  }
  InputFrame input = scripted;
  if (late) late(input, elapsed);
  InputFrame player = input_.take();
  input.back_key = input.back_key || player.back_key;
  input.touches.insert(input.touches.end(), player.touches.begin(), player.touches.end());
  // The ads see scripted and player touches alike, before the game does.
  input = ads_.take_touches(std::move(input), display_);
  if (quit) {
    game.runtime().end_game();
    game.runtime().settle_outside_frame();
    return FrameOutcome::kGameEnded;
  }

  // Read after the events are handled, so a resize among them already applies to this frame.
  display_ = window_.drawable_size();
  renderer_.set_display_size(display_);
  const std::string screen_before = game.runtime().screen();
  const FrameOutcome outcome = game.frame(input, elapsed);
  // Taken before the overlay and the present, so the game's work leaves out any wait for the
  // display.
  const auto worked = Clock::now();
  renderer_.begin_overlay();
  ads_.draw(renderer_, display_);
  renderer_.show();
  window_.present();
  const auto shown = Clock::now();
  stats_.interval_us.push_back(monotonic_us(now) - monotonic_us(last_start_));
  last_start_ = now;
  stats_.game_us.push_back(monotonic_us(worked) - monotonic_us(now));
  stats_.shown_us.push_back(monotonic_us(shown) - monotonic_us(now));
  if (screen_before != "room3" && game.runtime().screen() == "room3") {
    stats_.song_start_us = std::max(stats_.song_start_us, stats_.shown_us.back());
  }
  return outcome;
}

void RealtimeDriver::show_pause_screen() {
  renderer_.begin_overlay();
  const double w = display_.width_px, h = display_.height_px;
  renderer_.overlay_rectangle(0, 0, w, h, kBlack, 0.6);
  const double scale = 1.2 * w / 540;
  renderer_.overlay_text((w - renderer_.overlay_text_width(scale, "PAUSA")) / 2, h * 0.4, scale,
                         "PAUSA", kWhite);
  const double small = 0.45 * w / 540;
  const char* hint = "Toca para seguir";
  renderer_.overlay_text((w - renderer_.overlay_text_width(small, hint)) / 2, h * 0.52, small, hint,
                         kWhite);
  renderer_.show();
  window_.present();
}

// Redraws after an event or at the latest every 100 ms, until the input reports the pause over or
// a quit arrives.
void RealtimeDriver::wait_while_paused() {
  audio_.set_paused(true);
  show_pause_screen();
  bool quit = false;
  while (input_.paused() && !quit) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) {
      quit = input_.handle(event, display_);
      while (SDL_PollEvent(&event)) quit = input_.handle(event, display_) || quit;
    }
    // The window may need its picture again (it was covered, or resized).
    renderer_.show();
    window_.present();
  }
  // Input gathered during the pause, such as the tap that ended it, is dropped before the game
  // could see it.
  input_.forget_pending();
  // The quit event was consumed here, so it is queued again for the frame that follows to find in
  // its own event loop.
  if (quit) {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);
  }
  audio_.set_paused(false);
  last_frame_ = Clock::now();
  clock_.skip(monotonic_us(last_frame_));
}

void RealtimeDriver::pause(double seconds) {
  audio_.set_paused(true);
  show_pause_screen();
  std::this_thread::sleep_for(std::chrono::microseconds(std::llround(seconds * 1e6)));
  audio_.set_paused(false);
  // The time paused counts for nothing: the next frame lasts one period from here.
  last_frame_ = Clock::now();
  clock_.skip(monotonic_us(last_frame_));
}

// The medians and percentiles use every frame, while the mean and deviation use only the steady
// intervals. Intervals of 16000 and 18000 us give a mean of 17.000 ms and a deviation of 1.414 ms.
std::string RealtimeDriver::stats_summary() const {
  // The spread of the intervals, leaving out the first frames and the song's start.
  double mean = 0, spread = 0;
  std::vector<std::int64_t> steady;
  for (std::size_t i = 10; i < stats_.interval_us.size(); ++i) {
    if (stats_.interval_us[i] < 200000) steady.push_back(stats_.interval_us[i]);
  }
  for (const auto v : steady) mean += static_cast<double>(v);
  if (!steady.empty()) mean /= static_cast<double>(steady.size());
  for (const auto v : steady) {
    const double off = static_cast<double>(v) - mean;
    spread += off * off;
  }
  // Dividing by one less than the count needs two intervals; with fewer the spread stays 0.
  if (steady.size() > 1) spread = std::sqrt(spread / static_cast<double>(steady.size() - 1));
  char text[400];
  std::snprintf(text, sizeof text,
                "frames %zu: game work median %.2f ms (90%% %.2f), frame shown median %.2f ms "
                "(90%% %.2f), interval mean %.3f ms sd %.3f ms, song start frame %.1f ms",
                stats_.shown_us.size(), percentile_ms(stats_.game_us, 0.5),
                percentile_ms(stats_.game_us, 0.9), percentile_ms(stats_.shown_us, 0.5),
                percentile_ms(stats_.shown_us, 0.9), mean / 1000, spread / 1000,
                static_cast<double>(stats_.song_start_us) / 1000.0);
  return text;
}

std::optional<std::string> RealtimeDriver::resize_display(DisplaySize size) {
  if (!window_.resize(size)) {
    const DisplaySize now = window_.drawable_size();
    return "the window system kept the window at " + std::to_string(now.width_px) + " x " +
           std::to_string(now.height_px);
  }
  // The size in use is the window's own drawable size, which may differ from the one requested.
  display_ = window_.drawable_size();
  renderer_.set_display_size(display_);
  return std::nullopt;
}

bool RealtimeDriver::screenshot(const std::string& file) {
  return save_screenshot(renderer_, file);
}

}  // namespace trastes
