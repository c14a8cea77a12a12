#include "app/window_main.h"

#include <SDL.h>
#include <malloc.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <future>
#include <iostream>
#include <optional>
#include <variant>

#include "app/assets.h"
#include "app/windowed_game.h"
#include "platform/directory_files.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"
#include "platform/thread_file_writer.h"

namespace trastes {
namespace {

std::filesystem::path executable_folder() {
  char* base = SDL_GetBasePath();
  if (!base) return std::filesystem::current_path();
  std::filesystem::path folder(base);
  SDL_free(base);
  return folder;
}

// The host's clock: microseconds since the window opened, on the monotonic clock that the
// deadline sleep counts on.
class MonotonicClock {
 public:
  MonotonicClock() : start_ns_(now_ns()) {}
  std::int64_t now_us() const { return (now_ns() - start_ns_) / 1000; }
  /// Sleeps until `due_us` of this clock, with no spinning; a signal does not cut it short.
  void sleep_until(std::int64_t due_us) const {
    const std::int64_t at_ns = start_ns_ + due_us * 1000;
    const timespec at{static_cast<time_t>(at_ns / 1'000'000'000),
                      static_cast<long>(at_ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
  }

 private:
  static std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
  }
  std::int64_t start_ns_;
};

// Waits until `due_us` or the next event, whichever comes first: the event wait most of the way,
// then a sleep to the due time itself, as the event wait only keeps whole milliseconds.
void wait_until(std::int64_t due_us, const MonotonicClock& clock) {
  const std::int64_t early_ms = (due_us - clock.now_us()) / 1000;
  if (early_ms > 1 && SDL_WaitEventTimeout(nullptr, static_cast<int>(early_ms - 1))) return;
  clock.sleep_until(due_us);
}

// Allocations this large or larger are given back to the system when freed.
constexpr int kOwnMappingBytes = 1 << 20;

// The renderer's first files being read, and what the check of every asset found.
struct CheckedLoading {
  GlesRenderer::Loading loading;
  std::optional<AssetProblem> problem;
};

}  // namespace

int run_windowed(const Options& options, const Settings& settings) {
  // The images are decoded into buffers of megabytes, freed once the GL has them: each of those
  // gets a mapping of its own, which goes back to the system when freed. Left to the allocator,
  // they stayed in the heap it keeps: some 15 MB of the start's peak memory held for nothing.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  // What the first frame needs is read, and every asset is checked, while the window opens,
  // which takes as long; a bad asset still stops the game before its first frame. Neither tells
  // anything itself: the window quiets standard error while it opens.
  const std::filesystem::path folder = assets_folder(options.assets, executable_folder());
  std::future<CheckedLoading> checking = std::async(std::launch::async, [&folder] {
    GlesRenderer::Loading loading = first_loading(folder);
    std::optional<AssetProblem> problem = check_assets(folder);
    return CheckedLoading{std::move(loading), std::move(problem)};
  });
  std::optional<GlesRenderer::Loading> loading;
  const auto checked = [&] {
    CheckedLoading done = checking.get();
    loading.emplace(std::move(done.loading));
    return checked_folder(folder, std::move(done.problem));
  };
  try {
    std::optional<SdlWindow> opened;
    try {
      opened.emplace("Trastes", DisplaySize{540, 972}, options.fullscreen);
    } catch (const std::exception&) {
      // A bad file is told first, as where the window opens.
      if (!run_files(options, checked())) return 2;
      throw;
    }
    SdlWindow& window = *opened;
    auto run = run_files(options, checked());
    if (!run) return 2;
    DirectoryFiles files(options.data_dir ? std::filesystem::path(*options.data_dir)
                                          : SdlWindow::data_folder());
    // Made before the game and gone after it: the game's end waits for its saves.
    ThreadFileWriter writer;
    const MonotonicClock clock;
    const auto now_us = [&clock] { return clock.now_us(); };
    const auto resize = [&window](DisplaySize size) -> std::variant<DisplaySize, std::string> {
      const bool done = window.resize(size);
      const DisplaySize now = window.drawable_size();
      if (done) return now;
      return "the window system kept the window at " + std::to_string(now.width_px) + " x " +
             std::to_string(now.height_px);
    };
    WindowedGame game(options, settings, std::move(*run), std::move(*loading),
                      {.files = files,
                       .writer = &writer,
                       .display = window.drawable_size(),
                       .density = window.density(),
                       .refills = OpenAlAudio::Refills::kThread,
                       .pacing = Session::Pacing::kAtDue,
                       .now_us = now_us,
                       .resize = resize,
                       .touch_screen = SDL_GetNumTouchDevices() > 0,
                       .refresh_hz = window.refresh_hz()});
    SdlInput input;
    for (;;) {
      HostInput seen;
      SDL_Event event;
      while (SDL_PollEvent(&event)) seen.quit = input.handle(event, game.display()) || seen.quit;
      seen.input = input.take();
      seen.away = input.paused();
      seen.pause_key = input.take_pause_key();
      seen.exposed = input.take_exposed();
      seen.display = window.drawable_size();
      const FrameResult r = game.tick(std::move(seen));
      // A picture the same as the one shown is not drawn again: the window keeps showing it.
      if (r.drawn) window.present();
      if (r.drawn && (r.ran || r.between)) game.shown();
      if (r.ended) {
        if (options.frame_stats) {
          std::cerr << game.stats().report();
        }
        return *r.ended == RunEnd::kError ? 1 : 0;
      }
      input.set_double_click_is_click(r.double_tap_as_click);
      wait_until(r.next_due_us, clock);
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
