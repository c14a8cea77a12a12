#include "app/window_main.h"

#include <SDL.h>

#include <iostream>

#include "app/assets.h"
#include "app/house_ads.h"
#include "app/realtime_driver.h"
#include "app/script_file.h"
#include "app/script_runner.h"
#include "game/game.h"
#include "platform/directory_files.h"
#include "platform/gles/gles_renderer.h"
#include "platform/openal/openal_audio.h"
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

}  // namespace

int run_windowed(const Options& options, const Settings& settings) {
  std::vector<ScriptCommand> script;
  if (options.script) {
    auto loaded = load_script_file(*options.script);
    if (!loaded) return 2;
    script = std::move(*loaded);
  }

  const auto found = find_assets(options.assets, executable_folder());
  if (const auto* problem = std::get_if<AssetProblem>(&found)) {
    std::cerr << "trastes: " << problem->message << "\n";
    return 2;
  }
  const std::filesystem::path assets = std::get<std::filesystem::path>(found);

  try {
    DisplaySize display{540, 972};
    SdlWindow window("Trastes", display, options.fullscreen);
    display = window.drawable_size();
    GlesRenderer renderer(assets);
    renderer.set_display_size(display);
    OpenAlAudio audio(assets / "sounds", OpenAlAudio::Output::kDevice, game_sounds());
    DirectoryFiles files(options.data_dir ? std::filesystem::path(*options.data_dir)
                                          : SdlWindow::data_folder());
    HouseAds ads(window.density());
    // Flushed line by line: whoever drives the window reads the events as they come.
    EventLog events =
        options.script ? EventLog(stream_sink(std::cout, "standard output")) : EventLog();
    Game game(Platform{renderer, audio, files, ads, display}, settings, events, options.seed);
    game.start(options.song);

    SdlInput input;
    RealtimeDriver driver(window, renderer, audio, ads, input, display);
    int status = 0;
    if (options.script) {
      ScriptRunner runner(game, driver, events);
      status = runner.run(script) == RunEnd::kError ? 1 : 0;
      std::cout.flush();
    } else {
      while (driver.run(game, {}, driver.next_elapsed_us(game.runtime().frame_rate()), false, {}) ==
             FrameOutcome::kRunning) {
      }
    }
    if (options.frame_stats) std::cerr << "trastes: " << driver.stats_summary() << "\n";
    return status;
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
