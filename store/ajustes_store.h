#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/file_writer.h"
#include "platform/files.h"
#include "store/best_hits_store.h"
#include "store/pending_saves.h"

namespace trastes {

/// The player's settings.
struct Ajustes {
  static constexpr int kMinDesfaseMs = -300;
  static constexpr int kMaxDesfaseMs = 500;
  int desfase_ms = 0;              ///< the player's offset in whole ms: how much later they hear
  bool reducir_destellos = false;  ///< the game screen's background glides instead of flashing
  bool fluido = true;              ///< pictures at the display's rate between game frames
};

/// The settings kept across launches in "Ajustes.ini", section "[ajustes]", by the same INI code
/// as the bests: read once when the game starts. A change is in force at once and written under
/// the files' lock once the player stops changing things for kQuietUs, or leaves the settings,
/// changing only its own key and keeping every other line: a run of presses is one write. A
/// missing or damaged file, or a value out of place, gives the defaults (a number out of range is
/// brought into it); a file that cannot be read is never written over. A change that finds the
/// lock held by another program waits in memory, as the bests do (see PendingSaves).
class AjustesStore final {
 public:
  static constexpr std::string_view kFileName = "Ajustes.ini";
  static constexpr std::string_view kSection = "ajustes";
  static constexpr std::string_view kDesfaseKey = "desfase_ms";
  static constexpr std::string_view kDestellosKey = "reducir_destellos";
  static constexpr std::string_view kFluidoKey = "fluido";

  /// How long after the last change, of the session's clock, the changes are written.
  static constexpr std::int64_t kQuietUs = 1'000'000;

  /// Reads the settings from `files`; `listener`'s on_error and on_notice hear of failed writes.
  /// Saves through `writer` (none: at once).
  explicit AjustesStore(Files& files, StoreListener listener = {}, FileWriter* writer = nullptr);

  /// The settings in force.
  const Ajustes& ajustes() const { return ajustes_; }

  /// Sets the offset, brought into its range, and saves it.
  void set_desfase_ms(int desfase_ms);
  /// Switches the gentler background on or off, and saves it.
  void set_reducir_destellos(bool on);
  /// Switches the pictures between game frames on or off, and saves it.
  void set_fluido(bool on);

  /// Saves the changes not yet saved, now: the player leaves the settings.
  void save();
  /// A frame at `now_us` of the session's clock: saves the changes made a while ago, and tries
  /// again those waiting for the lock.
  void retry(std::int64_t now_us);
  /// The game closes: saves the changes still waiting, waiting a bounded time for the lock.
  void close();

 private:
  void read();
  void write(std::string_view key, int value);
  /// The save itself, on the writer.
  static FileWrite update_file(Files& files, std::string_view key, int value,
                               std::chrono::milliseconds wait);
  /// Back on the frames' thread: tells of a save that failed.
  void saved(const FileWrite& w);
  /// Tells the game of a change not saved and why, and the player `line`.
  void tell(const std::string& reason, const std::string& line);
  void notice(const std::string& line);

  Files& files_;
  StoreListener listener_;
  Ajustes ajustes_;
  std::set<std::string> said_;
  bool changed_in_frame_ = false;           // a change since the last frame's retry()
  std::optional<std::int64_t> changed_us_;  // the frame of the last change not yet saved
  PendingSaves pending_;  // last: its end waits for saves that tell the members above
};

}  // namespace trastes
