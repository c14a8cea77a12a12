#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/assets.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/pause_screen.h"
#include "app/resolution_governor.h"
#include "app/session.h"
#include "engine/event_log.h"
#include "game/game.h"
#include "platform/gles/gles_renderer.h"
#include "platform/house_ads/house_ads.h"
#include "platform/openal/openal_audio.h"

namespace trastes {

/// What the desktop and the browser need before they open anything: the script, if any, and the
/// assets folder. Nothing, with the reason on standard error, when the game cannot start.
struct RunFiles {
  std::optional<std::vector<ScriptCommand>> script;
  std::filesystem::path assets;
};
/// What a run with the window needs before its first frame: the script of `options` read and
/// checked, and the assets folder as find_assets() `found` it. A problem with either is told on
/// standard error and gives nothing.
std::optional<RunFiles> run_files(const Options& options,
                                  std::variant<std::filesystem::path, AssetProblem> found);

/// The assets a windowed game has at its start. A page that loads them in stages starts with
/// only some: the rest comes in through WindowedGame::sounds_arrived() and
/// WindowedGame::scene_textures_arrived().
struct AssetsAtStart {
  std::optional<std::vector<int>> sounds;  ///< the sounds whose files are there; none: all
  bool scene_textures = true;              ///< whether the scene's textures are
};

/// What the windowed game's renderer reads of `assets` before its first frame, from the moment
/// it is made: the first menu's images, and the scene's textures unless `start` is without them.
GlesRenderer::Loading first_loading(const std::filesystem::path& assets,
                                    const AssetsAtStart& start = {});

/// The game on a real display, as the desktop and the browser both run it: its renderer, its
/// sound, the house ads over it and the session that runs it, with the script, if any, as its
/// input. A host gives it its clock and what it saw, and shows what each tick drew.
class WindowedGame final : private ScriptHost {
 public:
  struct Host {
    Files& files;
    /// Where the saves run, off the frames; none: each as it is made (the browser's files reach
    /// their storage in the background already).
    FileWriter* writer = nullptr;
    DisplaySize display;
    double density = 1;  ///< display pixels per density-independent pixel
    OpenAlAudio::Refills refills = OpenAlAudio::Refills::kThread;
    Session::Pacing pacing = Session::Pacing::kAtDue;
    std::function<std::int64_t()> now_us;  ///< the host's monotonic clock
    /// Makes the display `size`: the size it has now, or the reason where it cannot.
    std::function<std::variant<DisplaySize, std::string>(DisplaySize)> resize;
    /// The display is a touch screen: a song shows the button that pauses it.
    bool touch_screen = false;
    /// The host says when its frames are shown (shown()): what the first frame does not need
    /// (the scene's textures, the sound output) then waits until that frame shows. Otherwise it
    /// is all begun before the first frame, and what a frame draws is there before it draws.
    bool tells_shown = true;
    /// The display's refresh rate: between the game's frames, pictures come at this rate where
    /// the player wants the motion smooth.
    double refresh_hz = 60;
  };
  /// `loading`: what the renderer needs of run.assets before the first frame (first_loading(),
  /// of `start`), begun as soon as the folder is known, so that it is read while the window
  /// opens.
  WindowedGame(const Options& options, const Settings& settings, RunFiles run,
               GlesRenderer::Loading loading, Host host, AssetsAtStart start = {});

  /// Runs the session at the host's present time; where the result says it drew, its picture,
  /// with the ads or the pause screen over it, is ready to be shown. A picture that would be
  /// the one shown (the same list, the same overlay, the same display) is not drawn again.
  FrameResult tick(HostInput input);
  /// The host showed the last tick's picture: on the game screen, how long it took sets the
  /// resolution the next pictures are drawn at.
  void shown();

  /// The files of `sounds` have arrived: the game may play them from now on.
  void sounds_arrived(std::span<const int> sounds) {
    audio_.add_sounds(OpenAlAudio::sound_files(sounds_dir_, sounds));
  }
  /// The files of the scene's textures have arrived: they load now, before the game screen
  /// draws them.
  void scene_textures_arrived() { renderer_.load_scene_textures(); }

  /// What the game is to see of each frame's input, the script's with the player's: a page
  /// holds back a tap on a song still on its way. Until this is called, all of it.
  void hold_input_with(std::function<InputFrame(InputFrame, const Game&)> hold) {
    hold_input_ = std::move(hold);
  }

  Game& game() { return game_; }
  /// The game's sound, for a host that knows more of its output than OpenAL says.
  OpenAlAudio& audio() { return audio_; }
  const DisplaySize& display() const { return display_; }
  /// The session's frame statistics, with the internal resolution where the host reports when
  /// its frames are shown.
  FrameStats stats() const;

 private:
  /// Draws the ads, and the pause screen while paused (else the pause button), over the game's
  /// last frame.
  void draw_overlay(bool paused);
  /// Draws `list` with the overlay over it, unless it is a frame's picture and the one shown;
  /// whether it drew.
  bool draw_picture(const DrawList& list, bool between);
  /// What the overlay over a game's picture shows now.
  struct OverlayLook {
    HouseAds::Look ads;
    bool pause_button = false;
    friend bool operator==(const OverlayLook&, const OverlayLook&) = default;
  };
  OverlayLook overlay_look() { return {ads_.look(), pause_button_shown()}; }
  bool pause_button_shown() { return host_.touch_screen && game_.in_song(); }
  std::string draws_json() override { return "[]"; }
  bool screenshot(const std::string& file) override;
  std::optional<std::string> resize_display(DisplaySize size) override;

  Host host_;
  std::function<InputFrame(InputFrame, const Game&)> hold_input_;
  std::filesystem::path sounds_dir_;
  DisplaySize display_;
  GlesRenderer renderer_;
  DrawListRecorder recorder_;
  OpenAlAudio audio_;
  HouseAds ads_;
  PauseScreen pause_;
  EventLog events_;
  Game game_;
  Session session_;
  ResolutionGovernor governor_;
  std::int64_t picture_period_us_ = 0;  // what the last tick's picture had to keep within
  bool picture_in_song_ = false;        // that picture was of the game screen
  bool pause_drawn_ = false;            // the pause screen is over the last frame
  // The picture shown: its list and overlay, unless it must be drawn again whatever comes.
  std::optional<DrawList> shown_list_;
  OverlayLook shown_overlay_;
  bool stale_ = true;          // the display changed or lost its picture since it was drawn
  bool first_shown_ = false;   // a frame has been shown
  bool audio_opened_ = false;  // the sound output is open
  // Makes ready what the first frame did not need, a little at each call.
  void finish_loading();
  std::optional<InternalResolution> resolution_;
  double lowest_share_ = 1;  // of the display's width, in resolution_.lowest
};

}  // namespace trastes
