#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_writer.h"
#include "platform/files.h"

namespace trastes {

/// The values of one file that wait in memory until the writer has saved them: those just
/// changed, and those that found the file's lock held by another program, which are tried again
/// at every frame for up to kRetryUs of the session's clock, then at the next save and as the
/// game closes. No frame waits for the lock, nor for the disk; only the close does, for the lock
/// up to kCloseWait.
class PendingSaves final {
 public:
  static constexpr std::int64_t kRetryUs = 2'000'000;
  static constexpr std::chrono::milliseconds kCloseWait{2000};

  /// Saves `key`'s `value`, waiting up to `wait` for the lock; run by the writer, so it touches
  /// nothing but the files. A refusal to write is kFailed with its reason.
  using Save = std::function<FileWrite(const std::string& key, double value,
                                       std::chrono::milliseconds wait)>;
  /// On the frames' thread, how a save that did not meet a held lock went.
  using Saved = std::function<void(const std::string& key, double value, const FileWrite&)>;

  /// Saves through `writer`, or at once where there is none.
  PendingSaves(FileWriter* writer, Save save, Saved saved);
  /// Waits for the saves under way: they tell of themselves before the store is gone.
  ~PendingSaves();
  PendingSaves(const PendingSaves&) = delete;
  PendingSaves& operator=(const PendingSaves&) = delete;

  /// Keeps `value` for `key` until it is saved, in place of any kept before.
  void hold(const std::string& key, double value);
  /// The value kept for `key`, if any.
  std::optional<double> held(std::string_view key) const;
  /// Whether any value waits.
  bool any() const { return !held_.empty(); }

  /// A save: every value kept goes to the writer; those the lock keeps out wait for later frames.
  void save_now();
  /// A frame at `now_us`: the values kept tried again while there is time; the reason once, at
  /// the frame that finds the lock still held when the time is up.
  std::optional<std::string> at_frame(std::int64_t now_us);
  /// The game closes: every value kept saved, waiting for the lock; the reason if it was still
  /// held, and the values are lost.
  std::optional<std::string> at_close();
  /// Waits until the saves under way have reached the disk (or failed).
  void flush() { writer_.finish(); }

 private:
  enum class Retry { kNone, kStarting, kRetrying, kGaveUp };

  /// Gives the writer every value kept that it does not hold already, waiting up to `wait`.
  void post_all(std::chrono::milliseconds wait);
  void done(const std::string& key, double value, const FileWrite& w);
  std::vector<std::pair<std::string, double>>::iterator find(std::string_view key);

  InlineFileWriter at_once_;
  FileWriter& writer_;
  Save save_;
  Saved saved_;
  // In the order first kept: a key new to the file goes in after those saved before it.
  std::vector<std::pair<std::string, double>> held_;
  std::set<std::string> posted_;     // the keys the writer has in hand
  std::set<std::string> again_;      // of those, the keys saved again meanwhile
  std::optional<std::string> busy_;  // why the last save found the lock held
  Retry retry_ = Retry::kNone;
  std::int64_t since_us_ = 0;  // the frame of the save that first found the lock held
};

}  // namespace trastes
