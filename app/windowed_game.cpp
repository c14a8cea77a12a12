#include "app/windowed_game.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string_view>
#include <utility>

#include "app/assets.h"
#include "app/frame_output.h"
#include "app/script_file.h"

namespace trastes {
namespace {

// Events go out line by line: whoever drives the game reads them as they come.
EventLog events_for(const Options& options) {
  return options.script ? EventLog(stream_sink(std::cout, "standard output")) : EventLog();
}

// Text of `scale` centred in `box`.
void draw_centred_text(GlesRenderer& renderer, const DisplayBox& box, double scale,
                       std::string_view text, Rgb colour) {
  // The font's capitals stand about 50 units tall at scale 1 (a digit advances kDigitAdvance).
  renderer.overlay_text(box.x + (box.width - renderer.overlay_text_width(scale, text)) / 2,
                        box.y + (box.height - 50 * scale) / 2, scale, text, colour);
}

// The game standing still: the last frame dimmed, and the way on and the way out.
void draw_pause_screen(GlesRenderer& renderer, DisplaySize display, const PauseScreen::Layout& l) {
  renderer.overlay_rectangle(0, 0, display.width_px, display.height_px, kBlack, 0.6);
  const double unit = l.play_on.width / 300;
  draw_centred_text(renderer, l.title, 1.2 * unit, "PAUSA", kWhite);
  for (const auto& [box, text] : {std::pair{l.play_on, "Continuar"}, std::pair{l.leave, "Salir"}}) {
    renderer.overlay_rectangle(box.x, box.y, box.width, box.height, kWhite, 0.9);
    draw_centred_text(renderer, box, 0.75 * unit, text, kBlack);
  }
}

// The corner button that pauses a song on a touch screen: two bars on a dark square.
void draw_pause_button(GlesRenderer& renderer, const DisplayBox& b) {
  renderer.overlay_rectangle(b.x, b.y, b.width, b.height, kBlack, 0.45);
  const double bar = b.width * 0.16;
  for (const double x : {b.x + b.width * 0.3, b.x + b.width * 0.7 - bar}) {
    renderer.overlay_rectangle(x, b.y + b.height * 0.25, bar, b.height * 0.5, kWhite, 0.9);
  }
}

// The menus and the results: flat pictures and text, which more samples a pixel barely change
// and which then cost half as much to draw (the first menu shows that much sooner).
constexpr ResolutionGovernor::Quality kFlatScreens{1, false};

}  // namespace

std::optional<RunFiles> run_files(const Options& options,
                                  std::variant<std::filesystem::path, AssetProblem> found) {
  RunFiles run;
  if (options.script) {
    run.script = load_script_file(*options.script);
    if (!run.script) return std::nullopt;
  }
  if (const auto* problem = std::get_if<AssetProblem>(&found)) {
    std::cerr << "trastes: " << problem->message << "\n";
    return std::nullopt;
  }
  run.assets = std::get<std::filesystem::path>(found);
  return run;
}

GlesRenderer::Loading first_loading(const std::filesystem::path& assets,
                                    const AssetsAtStart& start) {
  return GlesRenderer::Loading(assets, first_menu_images(),
                               start.scene_textures ? GlesRenderer::SceneTextures::kAtStart
                                                    : GlesRenderer::SceneTextures::kLater);
}

WindowedGame::WindowedGame(const Options& options, const Settings& settings, RunFiles run,
                           GlesRenderer::Loading loading, Host host, AssetsAtStart start)
    : host_(std::move(host)),
      sounds_dir_(run.assets / "sounds"),
      display_(host_.display),
      renderer_(std::move(loading)),
      // The tracks are as the start-up check found them: playable, and as long as their songs.
      audio_(OpenAlAudio::sound_files(sounds_dir_, start.sounds.value_or(game_sounds())),
             OpenAlAudio::Output::kDevice, 2, host_.refills),
      ads_(host_.density),
      pause_(host_.density),
      events_(events_for(options)),
      game_(Platform{recorder_, audio_, host_.files, ads_, display_, host_.writer}, settings,
            events_, options.seed),
      session_(game_, audio_, display_, host_.now_us(),
               {host_.pacing, host_.now_us,
                [this](InputFrame input) {
                  if (hold_input_) input = hold_input_(std::move(input), game_);
                  return ads_.take_touches(std::move(input), display_);
                },
                [this](const DrawList& list, bool between) { return draw_picture(list, between); },
                host_.refresh_hz}) {
  renderer_.set_display_size(display_);
  // Every frame ends with the ads over it (draw_overlay), which show it.
  renderer_.set_shown_by_overlay(true);
  renderer_.set_multisampling(kFlatScreens.multisampled);
  // The first menu shows as soon as the window is up, not a frame period later.
  session_.force_next_frame(0);
  if (!host_.tells_shown) finish_loading();
  game_.start(options.song);
  if (run.script) {
    session_.run_script(std::make_unique<ScriptSource>(std::move(*run.script), game_, events_,
                                                       static_cast<ScriptHost&>(*this)));
  }
}

FrameResult WindowedGame::tick(HostInput input) {
  if (input.display && *input.display != renderer_.display_size()) {
    renderer_.set_display_size(*input.display);
    stale_ = true;
  }
  if (input.exposed) stale_ = true;
  input.input = pause_.take(std::move(input.input), input.pause_key,
                            input.display.value_or(display_), pause_button_shown());
  input.away = input.away || pause_.paused();
  if (host_.refills == OpenAlAudio::Refills::kPump) audio_.pump();
  // Once the first frame shows, in the time the menu leaves free.
  if (first_shown_) finish_loading();
  // The rate the pictures are paced at, before the frame can change the screen.
  picture_period_us_ = session_.picture_period_us();
  FrameResult r = session_.tick(host_.now_us(), input);
  if (r.drawn) picture_in_song_ = r.song_playing;
  // The dimming goes over the game's frame once: drawn again, it would darken it to black. On a
  // display that lost its picture, the frame under it is drawn again first.
  if (r.paused && (!pause_drawn_ || stale_)) {
    if (stale_ && shown_list_) renderer_.draw(*shown_list_);
    draw_overlay(true);
    pause_drawn_ = true;
    stale_ = false;
    r.drawn = true;
  }
  return r;
}

bool WindowedGame::draw_picture(const DrawList& list, bool between) {
  const OverlayLook overlay = overlay_look();
  // Under the pause screen the picture shown is no longer the list's own.
  if (!between && !stale_ && !pause_drawn_ && shown_list_ && overlay == shown_overlay_ &&
      list == *shown_list_) {
    return false;
  }
  renderer_.draw(list);
  draw_overlay(false);
  shown_list_ = list;
  shown_overlay_ = overlay;
  stale_ = false;
  pause_drawn_ = false;
  return true;
}

void WindowedGame::finish_loading() {
  renderer_.finish_loading();
  if (!std::exchange(audio_opened_, true)) audio_.open();
}

void WindowedGame::shown() {
  session_.frame_shown(host_.now_us());
  first_shown_ = true;
  const DisplaySize drawn = renderer_.internal_size();
  const double share = static_cast<double>(drawn.width_px) / display_.width_px;
  if (!resolution_) resolution_ = InternalResolution{drawn, drawn};
  resolution_->last = drawn;
  resolution_->samples_last = renderer_.samples();
  // At an equal share the latest display counts: a resize at the full share is no lowering.
  if (share <= lowest_share_) {
    lowest_share_ = share;
    resolution_->lowest = drawn;
  }
  // Only the game screen's frames must keep to the music; the menus and the results are drawn
  // whole, their text sharp, and the game screen takes up again at the resolution it left.
  const ResolutionGovernor::Quality quality =
      picture_in_song_ ? governor_.frame_shown(session_.picture_cost_us(), picture_period_us_,
                                               renderer_.lowest_resolution_scale())
                       : kFlatScreens;
  renderer_.set_resolution_scale(quality.share);
  renderer_.set_multisampling(quality.multisampled);
}

FrameStats WindowedGame::stats() const {
  FrameStats stats = session_.stats();
  stats.resolution = resolution_;
  stats.last_frame_draw_calls = renderer_.draw_calls_last_frame();
  stats.starved_voices = audio_.starved_voices();
  return stats;
}

void WindowedGame::draw_overlay(bool paused) {
  renderer_.begin_overlay();
  ads_.draw(renderer_, display_);
  const PauseScreen::Layout layout = PauseScreen::layout(display_, host_.density);
  if (paused) {
    draw_pause_screen(renderer_, display_, layout);
  } else if (pause_button_shown()) {
    draw_pause_button(renderer_, layout.pause_button);
  }
  renderer_.show();
}

bool WindowedGame::screenshot(const std::string& file) { return save_screenshot(renderer_, file); }

std::optional<std::string> WindowedGame::resize_display(DisplaySize size) {
  const auto resized = host_.resize(size);
  if (const auto* refused = std::get_if<std::string>(&resized)) return *refused;
  display_ = std::get<DisplaySize>(resized);
  renderer_.set_display_size(display_);
  stale_ = true;
  return std::nullopt;
}

}  // namespace trastes
