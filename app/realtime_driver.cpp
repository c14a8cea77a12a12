#include "app/realtime_driver.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <iostream>
#include <thread>

#include "game/game.h"
#include "platform/gles/gles_renderer.h"
#include "platform/openal/openal_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace trastes {

RealtimeDriver::RealtimeDriver(SdlWindow& window, GlesRenderer& renderer, OpenAlAudio& audio,
                               SdlInput& input, DisplaySize& display)
    : window_(window),
      renderer_(renderer),
      audio_(audio),
      input_(input),
      display_(display),
      started_(Clock::now()),
      last_frame_(started_) {}

std::int64_t RealtimeDriver::next_elapsed_us(int frame_rate) {
  return 1000000 / std::max(1, frame_rate);
}

std::int64_t RealtimeDriver::now_us() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
}

FrameOutcome RealtimeDriver::run(Game& game, const InputFrame& scripted, std::int64_t elapsed_us,
                                 bool /*forced*/) {
  // Sleep most of the wait, then spin the last moment: sleeps overshoot by up to a millisecond.
  const auto start = last_frame_ + std::chrono::microseconds(elapsed_us);
  if (const auto early = start - Clock::now(); early > std::chrono::milliseconds(2)) {
    std::this_thread::sleep_for(early - std::chrono::milliseconds(1));
  }
  while (Clock::now() < start) {
  }
  const auto now = Clock::now();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(now - last_frame_).count();
  last_frame_ = now;

  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) quit = input_.handle(event, display_) || quit;
  InputFrame input = scripted;
  InputFrame player = input_.take();
  input.back_key = input.back_key || player.back_key;
  input.touches.insert(input.touches.end(), player.touches.begin(), player.touches.end());
  if (quit) {
    game.runtime().end_game();
    game.runtime().settle_outside_frame();
    return FrameOutcome::kGameEnded;
  }

  display_ = window_.drawable_size();
  renderer_.set_display_size(display_);
  const FrameOutcome outcome = game.frame(input, elapsed);
  window_.present();
  return outcome;
}

void RealtimeDriver::pause(double seconds) {
  audio_.set_paused(true);
  std::this_thread::sleep_for(std::chrono::microseconds(std::llround(seconds * 1e6)));
  audio_.set_paused(false);
  // The time paused counts for nothing: the next frame lasts one period from here.
  last_frame_ = Clock::now();
}

bool RealtimeDriver::screenshot(const std::string& file) {
  int width = 0, height = 0;
  const auto pixels = renderer_.read_pixels(width, height);
  if (pixels.empty() || !stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
    std::cerr << "trastes: cannot save the screenshot " << file << "\n";
    return false;
  }
  return true;
}

}  // namespace trastes
