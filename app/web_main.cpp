// The browser's host: the page (web/page.js) passes the query string as the command line, the
// game's files live in IndexedDB, and the page's animation frames call the session.

#include <emscripten.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings_source.h"
#include "app/web_stages.h"
#include "app/windowed_game.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_files.h"
#include "platform/web/web_input.h"
#include "platform/web/web_page.h"
#include "store/best_hits_merge.h"

namespace trastes {
namespace {

// The folder of "Canciones.ini", kept in IndexedDB.
constexpr const char* kDataFolder = "/data";

// What the page's animation frames run: waiting for the saved files and the player's first
// tap (the sound may start only then), then the game; once the player has closed it, the page's
// end screen, until its button asks for a new game.
struct WebHost {
  Options options;
  Settings settings;
  RunFiles run;
  std::filesystem::path data;
  WebCanvas canvas{"#canvas"};
  std::unique_ptr<WebFiles> files;
  std::unique_ptr<WindowedGame> game;
  std::unique_ptr<WebInput> input;
  WebStages stages;           // the assets, as the page's loader delivers them
  bool song_playing = false;  // as the page was last told
  bool over = false;          // the player closed the game: the page shows its end screen
};
WebHost* page_host = nullptr;  // for the page's questions below

std::int64_t page_now_us() { return std::llround(page_now_ms() * 1000); }

void start_game(WebHost& host) {
  // Two tabs save into one IndexedDB: the greater best of each song survives. The files outlive
  // a game, as a save may still be under way when the player closes it.
  if (!host.files) {
    host.files = std::make_unique<WebFiles>(
        host.data, [](const std::string& name, std::string_view ours, std::string_view saved) {
          return name == BestHitsStore::kFileName ? merge_best_hits(ours, saved)
                                                  : std::string(ours);
        });
  }
  const auto refuse = [](DisplaySize) -> std::variant<DisplaySize, std::string> {
    return "the page's size follows the browser window";
  };
  const AssetsAtStart start = host.stages.start_assets();
  host.game = std::make_unique<WindowedGame>(
      host.options, host.settings, host.run, first_loading(host.run.assets, start),
      WindowedGame::Host{.files = *host.files,
                         .display = host.canvas.update_size(),
                         .density = host.canvas.density(),
                         .refills = OpenAlAudio::Refills::kPump,
                         .pacing = Session::Pacing::kOnRefresh,
                         .now_us = page_now_us,
                         .resize = refuse,
                         .touch_screen = page_touch_screen(),
                         .tells_shown = false},
      start);
  // The browser's OpenAL does not say how late the audio context plays; the context itself does.
  host.game->audio().read_latency_with(page_audio_latency_s);
  host.game->hold_input_with([&host](InputFrame input, const Game& game) {
    return host.stages.pass(std::move(input), game);
  });
  set_page_audio_suspended(false);
  host.input = std::make_unique<WebInput>(host.canvas);
}

// One of the page's animation frames; what it throws ends the game on the page, named.
void frame(WebHost& host) {
  // A damaged asset stops the game, as at start-up.
  if (const auto problem = host.stages.take_arrivals(host.game.get())) {
    stop_page(*problem);
    return;
  }
  if (!host.game) {
    if (!host.stages.ready_to_start(host.options.song)) return;
    const bool asked = host.over ? start_again_asked() : WebFiles::mounted() && start_tapped();
    if (!asked) return;
    host.over = false;
    start_game(host);
  }
  InputFrame input = host.input->take();
  input.back_key = take_page_back_key() || input.back_key;
  const FrameResult r = host.game->tick({.input = std::move(input),
                                         .display = host.canvas.update_size(),
                                         .away = page_hidden(),
                                         .pause_key = host.input->take_pause_key()});
  if (r.ran) {
    note_page_frame(static_cast<double>(r.work_us) / 1000.0, r.song_playing);
    host.stages.first_frame_shown();
  }
  if (r.song_playing != host.song_playing) {
    host.song_playing = r.song_playing;
    tell_page_song_playing(r.song_playing);
  }
  if (!r.ended) return;
  std::cout.flush();
  const FrameStats stats = host.game->stats();
  tell_page_rates(stats.rates().frames_per_second(), stats.rates().pictures_per_second());
  if (host.options.frame_stats) {
    std::cerr << stats.report();
  }
  host.over = *r.ended == RunEnd::kGameEnded || *r.ended == RunEnd::kQuit;
  tell_page_ended(*r.ended == RunEnd::kError ? 1 : 0, host.over);
  if (!host.over) {
    emscripten_cancel_main_loop();
    return;
  }
  // The page stays: its end screen shows, and its button starts a new game here.
  host.input.reset();
  host.game.reset();
}

void animation_frame(void* arg) {
  at_page_boundary([arg] { frame(*static_cast<WebHost*>(arg)); });
}

int start(const std::vector<std::string>& args) {
  const auto parsed = parse_options(args);
  if (const auto* error = std::get_if<OptionsError>(&parsed)) {
    std::cerr << "trastes: " << error->reason << "\n";
    return 2;
  }
  const auto settings = load_settings(process_environment);
  if (const auto* problem = std::get_if<std::string>(&settings)) {
    std::cerr << "trastes: " << *problem << "\n";
    return 2;
  }
  const Options& options = std::get<Options>(parsed);
  // The first menu's assets are there before main() runs; the rest arrive while the game runs.
  auto stages = std::make_unique<WebStages>();
  if (const auto problem = stages->take_arrivals(nullptr)) {
    std::cerr << "trastes: " << *problem << "\n";
    return 2;
  }
  auto run = run_files(options, std::filesystem::path(WebStages::kFolder));
  if (!run) return 2;
  if (options.song) stages->hurry_song(options.song);
  page_host = new WebHost;
  page_host->stages = std::move(*stages);
  page_host->options = options;
  page_host->settings = std::get<Settings>(settings);
  page_host->run = std::move(*run);
  page_host->data = options.data_dir ? std::filesystem::path(*options.data_dir) : kDataFolder;
  WebFiles::begin_mount(page_host->data);
  ask_start_tap();
  emscripten_set_main_loop_arg(animation_frame, page_host, 0, false);
  return 0;
}

}  // namespace
}  // namespace trastes

/// The display pixel (axis 0: x, 1: y) where the game shows the point (x, y) of the current
/// screen's plane; the page's tests aim their touches with it. NaN without a game.
extern "C" EMSCRIPTEN_KEEPALIVE double trastes_display_of_plane(double x, double y, int axis) {
  const auto* host = trastes::page_host;
  double display = NAN;
  if (host == nullptr || !host->game) return display;
  trastes::at_page_boundary([&] {
    const auto p = host->game->game().plane_to_display(x, y);
    if (p) display = (*p)[axis == 0 ? 0 : 1];
  });
  return display;
}

/// The point (axis 0: x, 1: y) of the current screen's plane where the tile of `song` stands;
/// NaN when it is not on the screen.
extern "C" EMSCRIPTEN_KEEPALIVE double trastes_tile_of_song(int song, int axis) {
  const auto* host = trastes::page_host;
  double plane = NAN;
  if (host == nullptr || !host->game) return plane;
  trastes::at_page_boundary([&] {
    const auto tile = host->game->game().song_tile(song);
    if (tile) plane = axis == 0 ? tile->x : tile->y;
  });
  return plane;
}

int main(int argc, char** argv) {
  int status = 0;
  const auto args = [&] { return std::vector<std::string>(argv + 1, argv + argc); };
  if (!trastes::at_page_boundary([&] { status = trastes::start(args()); })) return 2;
  if (status != 0) trastes::tell_page_ended(status, false);
  return status;
}
