#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/globals.h"
#include "common/settings.h"
#include "engine/context.h"
#include "engine/event_log.h"
#include "engine/logged_ads.h"
#include "engine/logged_audio.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "platform/draw_list.h"
#include "platform/projection.h"
#include "store/ajustes_store.h"
#include "store/best_hits_store.h"

namespace trastes {

class FileWriter;
class Files;

/// What a backend lends the game for a run.
struct Platform {
  DrawListRecorder& renderer;  ///< the game's frames are drawn into its list
  Audio& audio;
  Files& files;
  AdSdk& ads;
  DisplaySize& display;  ///< read by the game every frame; the backend keeps it current
  /// Where the stores' saves run, off the frames; none: each save as it is made.
  FileWriter* writer = nullptr;
};

/// The whole game on one backend: its screens, objects, global state and services.
class Game {
 public:
  Game(Platform platform, Settings settings, EventLog& events, std::uint64_t seed);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Enters the first screen; with `song` 1 to 10, selects that song as its tile would.
  void start(int song);
  /// Runs one frame that stands for `elapsed_us` microseconds since the previous one.
  FrameOutcome frame(const InputFrame& input, std::int64_t elapsed_us);
  /// What the last frame drew.
  const DrawList& draw_list() const { return platform_.renderer.list(); }
  /// The picture `elapsed_us` after the last frame began, before the next: its list with the
  /// notes and the fret bars slid to where they are by then. It lasts until the next call.
  const DrawList& picture_between(std::int64_t elapsed_us);
  /// After a frame at `now_us` of the session's clock: the stores tell of the saves the writer
  /// has finished, save the settings changed a while ago and try again what waits for a file's
  /// lock that another program held.
  void retry_saves(std::int64_t now_us);
  /// The run ends: the stores save what still waits for a lock, waiting a bounded time for it.
  void close_saves() {
    store_.close();
    ajustes_.close();
  }
  /// Whether anything moves between frames: only the game screen's notes and fret bars do.
  bool moves_between_frames() const { return in_song(); }

  Runtime& runtime() { return runtime_; }
  const Runtime& runtime() const { return runtime_; }
  Globals& globals() { return globals_; }
  const Globals& globals() const { return globals_; }
  /// The camera touches are cast through now: the game screen's, while the 3D drawing with
  /// perspective is on; none on a flat screen.
  std::optional<CameraView> camera() const;
  Context& context() { return context_; }
  BestHitsStore& store() { return store_; }
  AjustesStore& ajustes() { return ajustes_; }
  const AjustesStore& ajustes() const { return ajustes_; }
  /// Microseconds from the mix to the ear, as the platform reports them (0 where it does not).
  std::int64_t output_latency_us() const { return platform_.audio.output_latency_us(); }

  /// The plane point shown at display pixel (px, py): a straight mapping on flat screens, a ray
  /// cast through the camera onto the plane of the notes in 3D.
  Point display_to_plane(double px, double py) const;

  /// The point of the display (pixels) where plane point (x, y) is shown; nothing when it lies
  /// behind the eye.
  std::optional<std::array<double, 2>> plane_to_display(double x, double y) const;

  /// The centre of the tile of `song`, where it stands on the current screen.
  std::optional<Point> song_tile(int song) const;

  /// The song whose tile a press at plane point `p` would select: the tile of the current
  /// screen whose footprint holds `p`; nothing where no tile is.
  std::optional<int> song_tile_at(Point p) const;

  /// True while the game screen runs: a song is playing.
  bool in_song() const;
  /// The sound whose playback is the clock: the backing track while the game screen runs, the
  /// click track while the settings calibrate.
  std::optional<int> clock_sound() const;

  /// Also tells `listener` of every screen entered (after its entry, before its screen start).
  void set_screen_listener(std::function<void(const std::string&)> listener) {
    screen_listener_ = std::move(listener);
  }

  /// Notes that exist, in all three lanes.
  std::size_t note_count() const;

 private:
  void register_types();

  Platform platform_;
  Settings settings_;
  EventLog& events_;
  Globals globals_;
  DrawList between_;  ///< the last picture between frames
  LoggedAudio audio_;
  LoggedAds ads_;
  BestHitsStore store_;
  AjustesStore ajustes_;
  Random random_;
  Runtime runtime_;
  Context context_;
  std::function<void(const std::string&)> screen_listener_;
};

}  // namespace trastes
