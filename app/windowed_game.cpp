#include "app/windowed_game.h"

#include <iostream>

#include "app/assets.h"
#include "app/frame_output.h"
#include "app/script_file.h"

namespace trastes {
namespace {

// Events go out line by line: whoever drives the game reads them as they come.
EventLog events_for(const Options& options) {
  return options.script ? EventLog(stream_sink(std::cout, "standard output")) : EventLog();
}

// The game standing still: the last frame dimmed, and how to go on.
void draw_pause_screen(GlesRenderer& renderer, DisplaySize display) {
  const double w = display.width_px, h = display.height_px;
  renderer.overlay_rectangle(0, 0, w, h, kBlack, 0.6);
  const double scale = 1.2 * w / 540;
  renderer.overlay_text((w - renderer.overlay_text_width(scale, "PAUSA")) / 2, h * 0.4, scale,
                        "PAUSA", kWhite);
  const double small = 0.45 * w / 540;
  const char* hint = "Toca para seguir";
  renderer.overlay_text((w - renderer.overlay_text_width(small, hint)) / 2, h * 0.52, small, hint,
                        kWhite);
}

}  // namespace

std::optional<RunFiles> find_run_files(const Options& options,
                                       const std::filesystem::path& executable_folder) {
  RunFiles run;
  if (options.script) {
    run.script = load_script_file(*options.script);
    if (!run.script) return std::nullopt;
  }
  const auto found = find_assets(options.assets, executable_folder);
  if (const auto* problem = std::get_if<AssetProblem>(&found)) {
    std::cerr << "trastes: " << problem->message << "\n";
    return std::nullopt;
  }
  run.assets = std::get<std::filesystem::path>(found);
  return run;
}

WindowedGame::WindowedGame(const Options& options, const Settings& settings, RunFiles run,
                           Host host)
    : host_(std::move(host)),
      display_(host_.display),
      renderer_(run.assets),
      audio_(run.assets / "sounds", OpenAlAudio::Output::kDevice, game_sounds(), 2, host_.refills),
      ads_(host_.density),
      events_(events_for(options)),
      game_(Platform{renderer_, audio_, host_.files, ads_, display_}, settings, events_,
            options.seed),
      session_(game_, audio_, display_, host_.now_us(),
               {host_.pacing, host_.now_us,
                [this](InputFrame input) { return ads_.take_touches(std::move(input), display_); },
                [this] { draw_overlay(false); }}) {
  renderer_.set_display_size(display_);
  game_.start(options.song);
  if (run.script) {
    session_.run_script(std::make_unique<ScriptSource>(std::move(*run.script), game_, events_,
                                                       static_cast<ScriptHost&>(*this)));
  }
}

FrameResult WindowedGame::tick(HostInput input) {
  if (input.display) renderer_.set_display_size(*input.display);
  if (host_.refills == OpenAlAudio::Refills::kPump) audio_.pump();
  const FrameResult r = session_.tick(host_.now_us(), input);
  if (r.paused) draw_overlay(true);
  return r;
}

void WindowedGame::draw_overlay(bool paused) {
  renderer_.begin_overlay();
  ads_.draw(renderer_, display_);
  if (paused) draw_pause_screen(renderer_, display_);
  renderer_.show();
}

bool WindowedGame::screenshot(const std::string& file) { return save_screenshot(renderer_, file); }

std::optional<std::string> WindowedGame::resize_display(DisplaySize size) {
  const auto resized = host_.resize(size);
  if (const auto* refused = std::get_if<std::string>(&resized)) return *refused;
  display_ = std::get<DisplaySize>(resized);
  renderer_.set_display_size(display_);
  return std::nullopt;
}

}  // namespace trastes
