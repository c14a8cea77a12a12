#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace trastes {

/// The values of one file that wait in memory because another program held the file's lock when
/// they were saved, and when they are tried again: at every frame for up to kRetryUs of the
/// session's clock, then at the next save and as the game closes. No frame waits for the lock;
/// only the close does, for up to kCloseWait.
class PendingSaves final {
 public:
  static constexpr std::int64_t kRetryUs = 2'000'000;
  static constexpr std::chrono::milliseconds kCloseWait{2000};

  /// Saves `key`'s `value`, waiting up to `wait` for the lock, and tells the player of any
  /// failure but a held lock.
  using Save = std::function<FileWrite(const std::string& key, double value,
                                       std::chrono::milliseconds wait)>;

  /// Keeps `value` for `key` until it is saved, in place of any kept before.
  void hold(const std::string& key, double value) { held_[key] = value; }
  /// The value kept for `key`, if any.
  std::optional<double> held(std::string_view key) const;

  /// A save: every value kept, tried at once; those the lock keeps out wait for later frames.
  void save_now(const Save& save);
  /// A frame at `now_us`: the values kept tried again while there is time; the reason once, at
  /// the frame whose try finds the lock still held when the time is up.
  std::optional<std::string> at_frame(std::int64_t now_us, const Save& save);
  /// The game closes: every value kept, waiting for the lock; the reason if it was still held,
  /// and the values are lost.
  std::optional<std::string> at_close(const Save& save);

 private:
  enum class Retry { kNone, kStarting, kRetrying, kGaveUp };

  /// Saves the values in key order until the lock is found held; its reason then.
  std::optional<std::string> save_all(const Save& save, std::chrono::milliseconds wait);

  std::map<std::string, double, std::less<>> held_;
  Retry retry_ = Retry::kNone;
  std::int64_t since_us_ = 0;  // the frame of the save that first found the lock held
};

}  // namespace trastes
