#include "app/window_main.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <variant>

#include "app/windowed_game.h"
#include "platform/directory_files.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace trastes {
namespace {

std::filesystem::path executable_folder() {
  char* base = SDL_GetBasePath();
  if (!base) return std::filesystem::current_path();
  std::filesystem::path folder(base);
  SDL_free(base);
  return folder;
}

// Waits until `due_us` of `now_us`'s clock or the next event, whichever comes first: a sleep
// most of the way, then the last moment spun, as sleeps overshoot by up to a millisecond.
void wait_until(std::int64_t due_us, const std::function<std::int64_t()>& now_us) {
  const std::int64_t early_ms = (due_us - now_us()) / 1000;
  if (early_ms > 2 && SDL_WaitEventTimeout(nullptr, static_cast<int>(early_ms - 1))) return;
  while (now_us() < due_us) {
  }
}

}  // namespace

int run_windowed(const Options& options, const Settings& settings) {
  auto run = find_run_files(options, executable_folder());
  if (!run) return 2;
  try {
    SdlWindow window("Trastes", {540, 972}, options.fullscreen);
    DirectoryFiles files(options.data_dir ? std::filesystem::path(*options.data_dir)
                                          : SdlWindow::data_folder());
    const auto started = std::chrono::steady_clock::now();
    const auto now_us = [started] {
      return std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::steady_clock::now() - started)
          .count();
    };
    const auto resize = [&window](DisplaySize size) -> std::variant<DisplaySize, std::string> {
      const bool done = window.resize(size);
      const DisplaySize now = window.drawable_size();
      if (done) return now;
      return "the window system kept the window at " + std::to_string(now.width_px) + " x " +
             std::to_string(now.height_px);
    };
    WindowedGame game(options, settings, std::move(*run),
                      {files, window.drawable_size(), window.density(),
                       OpenAlAudio::Refills::kThread, Session::Pacing::kAtDue, now_us, resize});
    SdlInput input;
    for (;;) {
      HostInput seen;
      SDL_Event event;
      while (SDL_PollEvent(&event)) seen.quit = input.handle(event, game.display()) || seen.quit;
      seen.input = input.take();
      seen.away = input.paused();
      seen.display = window.drawable_size();
      const FrameResult r = game.tick(std::move(seen));
      if (r.ran || r.paused) window.present();
      if (r.ran) game.shown();
      if (r.ended) {
        if (options.frame_stats) std::cerr << "trastes: " << game.stats().summary() << "\n";
        return *r.ended == RunEnd::kError ? 1 : 0;
      }
      input.set_double_click_is_click(r.double_tap_as_click);
      wait_until(r.next_due_us, now_us);
    }
  } catch (const EventStreamLost& lost) {
    // Nobody reads the rest of the run, so it stops here.
    std::cerr << "trastes: " << lost.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "trastes: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace trastes
