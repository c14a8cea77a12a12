#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/assets.h"
#include "app/frame_stats.h"
#include "app/options.h"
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

/// The game on a real display, as the desktop and the browser both run it: its renderer, its
/// sound, the house ads over it and the session that runs it, with the script, if any, as its
/// input. A host gives it its clock and what it saw, and shows what each tick drew.
class WindowedGame final : private ScriptHost {
 public:
  struct Host {
    Files& files;
    DisplaySize display;
    double density = 1;  ///< display pixels per density-independent pixel
    OpenAlAudio::Refills refills = OpenAlAudio::Refills::kThread;
    Session::Pacing pacing = Session::Pacing::kAtDue;
    std::function<std::int64_t()> now_us;  ///< the host's monotonic clock
    /// Makes the display `size`: the size it has now, or the reason where it cannot.
    std::function<std::variant<DisplaySize, std::string>(DisplaySize)> resize;
  };
  WindowedGame(const Options& options, const Settings& settings, RunFiles run, Host host);

  /// Runs the session at the host's present time; what it drew, with the ads or the pause
  /// screen over it, is ready to be shown.
  FrameResult tick(HostInput input);
  /// The host showed the last tick's picture: on the game screen, how long its frame took sets
  /// the resolution the next frames are drawn at.
  void shown();

  Game& game() { return game_; }
  /// The game's sound, for a host that knows more of its output than OpenAL says.
  OpenAlAudio& audio() { return audio_; }
  const DisplaySize& display() const { return display_; }
  /// The session's frame statistics, with the internal resolution where the host reports when
  /// its frames are shown.
  FrameStats stats() const;

 private:
  /// Draws the ads, and the pause screen while paused, over the game's last frame.
  void draw_overlay(bool paused);
  std::string draws_json() override { return "[]"; }
  bool screenshot(const std::string& file) override;
  std::optional<std::string> resize_display(DisplaySize size) override;

  Host host_;
  DisplaySize display_;
  GlesRenderer renderer_;
  OpenAlAudio audio_;
  HouseAds ads_;
  EventLog events_;
  Game game_;
  Session session_;
  ResolutionGovernor governor_;
  std::int64_t frame_period_us_ = 0;  // of the screen whose frame ran at the last tick
  bool frame_in_song_ = false;        // that frame was of the game screen
  std::optional<InternalResolution> resolution_;
  double lowest_share_ = 1;  // of the display's width, in resolution_.lowest
};

}  // namespace trastes
