// The browser's main(): the page (web/page.js) passes the query string as the command line,
// the game's files live in IndexedDB, and the frames follow the page's animation frames.

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/house_ads.h"
#include "app/options.h"
#include "app/script_file.h"
#include "app/script_runner.h"
#include "app/settings_source.h"
#include "app/web_driver.h"
#include "game/game.h"
#include "platform/gles/gles_renderer.h"
#include "platform/openal/openal_audio.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_files.h"
#include "platform/web/web_input.h"
#include "platform/web/web_page.h"
#include "songs/miniatura.h"
#include "store/best_hits_merge.h"

namespace trastes {
namespace {

// The folder of "Canciones.ini", kept in IndexedDB.
constexpr const char* kDataFolder = "/data";

// The game being played and its display, for the page's question below.
const Game* page_game = nullptr;
const DisplaySize* page_display = nullptr;

int run_web(const Options& options, const Settings& settings) {
  std::vector<ScriptCommand> script;
  if (options.script) {
    auto loaded = load_script_file(*options.script);
    if (!loaded) return 2;
    script = std::move(*loaded);
  }
  const auto found = find_assets(options.assets, "/");
  if (const auto* problem = std::get_if<AssetProblem>(&found)) {
    std::cerr << "trastes: " << problem->message << "\n";
    return 2;
  }
  const std::filesystem::path assets = std::get<std::filesystem::path>(found);
  const std::filesystem::path data =
      options.data_dir ? std::filesystem::path(*options.data_dir) : kDataFolder;
  WebFiles::mount(data);

  WebCanvas canvas("#canvas");
  DisplaySize display = canvas.size();
  GlesRenderer renderer(assets);
  renderer.set_display_size(display);
  // Browsers let a page sound only after a gesture: the audio starts with the first tap.
  wait_for_start_tap();
  OpenAlAudio audio(assets / "sounds", OpenAlAudio::Output::kDevice, game_sounds(), 2,
                    OpenAlAudio::Refills::kPump);
  set_page_audio_suspended(false);
  // Two tabs save into one IndexedDB: the greater best of each song survives.
  WebFiles files(data, [](const std::string& name, std::string_view ours, std::string_view saved) {
    return name == BestHitsStore::kFileName ? merge_best_hits(ours, saved) : std::string(ours);
  });
  HouseAds ads(canvas.density());
  EventLog events = options.script ? EventLog([](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  })
                                   : EventLog();
  Game game(Platform{renderer, audio, files, ads, display}, settings, events, options.seed);
  page_game = &game;
  page_display = &display;
  game.start(options.song);

  WebInput input(canvas);
  WebDriver driver(canvas, renderer, audio, ads, input, display);
  int status = 0;
  if (options.script) {
    ScriptRunner runner(game, driver, events);
    status = runner.run(script) == RunEnd::kError ? 1 : 0;
  } else {
    while (driver.run(game, {}, driver.next_elapsed_us(game.runtime().frame_rate()), false, {}) ==
           FrameOutcome::kRunning) {
    }
  }
  std::fflush(stdout);
  if (options.frame_stats) std::cerr << "trastes: " << driver.stats_summary() << "\n";
  page_game = nullptr;
  return status;
}

}  // namespace
}  // namespace trastes

/// The display pixel (axis 0: x, 1: y) where the game shows the point (x, y) of the current
/// screen's plane; the page's tests aim their touches with it. NaN without a game.
extern "C" EMSCRIPTEN_KEEPALIVE double trastes_display_of_plane(double x, double y, int axis) {
  const trastes::Game* game = trastes::page_game;
  if (game == nullptr) return NAN;
  // The mapping from display to plane is smooth (a ray cast onto a plane in 3D): Newton's
  // method from the display's centre, with the Jacobian taken by differences.
  double px = trastes::page_display->width_px / 2.0, py = trastes::page_display->height_px / 2.0;
  for (int i = 0; i < 30; ++i) {
    const auto p = game->display_to_plane(px, py);
    const double ex = p.x - x, ey = p.y - y;
    if (std::abs(ex) < 1e-3 && std::abs(ey) < 1e-3) break;
    const auto dx = game->display_to_plane(px + 1, py);
    const auto dy = game->display_to_plane(px, py + 1);
    const double a = dx.x - p.x, b = dy.x - p.x, c = dx.y - p.y, d = dy.y - p.y;
    const double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return NAN;
    px -= (d * ex - b * ey) / det;
    py -= (-c * ex + a * ey) / det;
  }
  return axis == 0 ? px : py;
}

/// The point (axis 0: x, 1: y) of the current screen's plane where the tile of `song` stands;
/// NaN when it is not on the screen.
extern "C" EMSCRIPTEN_KEEPALIVE double trastes_tile_of_song(int song, int axis) {
  if (trastes::page_game == nullptr) return NAN;
  for (const auto& o : trastes::page_game->runtime().objects()) {
    const auto* tile = dynamic_cast<const trastes::SongTile*>(o.get());
    if (tile && !tile->removed() && tile->song == song) return axis == 0 ? tile->x : tile->y;
  }
  return NAN;
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = trastes::parse_options(args);
  if (const auto* error = std::get_if<trastes::OptionsError>(&parsed)) {
    std::cerr << "trastes: " << error->reason << "\n";
    return 2;
  }
  const auto settings = trastes::load_settings(trastes::process_environment);
  if (const auto* problem = std::get_if<std::string>(&settings)) {
    std::cerr << "trastes: " << *problem << "\n";
    return 2;
  }
  const int status =
      trastes::run_web(std::get<trastes::Options>(parsed), std::get<trastes::Settings>(settings));
  EM_ASM(
      {
        if (Module.trastesEnded) Module.trastesEnded($0);
      },
      status);
  return status;
}
