#include "store/pending_saves.h"

namespace trastes {

std::optional<double> PendingSaves::held(std::string_view key) const {
  const auto it = held_.find(key);
  if (it == held_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> PendingSaves::save_all(const Save& save,
                                                  std::chrono::milliseconds wait) {
  for (auto it = held_.begin(); it != held_.end(); it = held_.erase(it)) {
    FileWrite w = save(it->first, it->second, wait);
    if (w.status == FileWrite::Status::kBusy) return std::move(w.reason);
  }
  retry_ = Retry::kNone;
  return std::nullopt;
}

void PendingSaves::save_now(const Save& save) {
  // A save during a round of tries joins it; after one that gave up, it starts a new round.
  if (save_all(save, {}) && retry_ != Retry::kRetrying) retry_ = Retry::kStarting;
}

std::optional<std::string> PendingSaves::at_frame(std::int64_t now_us, const Save& save) {
  if (retry_ == Retry::kStarting) {
    // The save was made during this very frame, which knows the time the save did not.
    retry_ = Retry::kRetrying;
    since_us_ = now_us;
    return std::nullopt;
  }
  if (retry_ != Retry::kRetrying) return std::nullopt;
  auto reason = save_all(save, {});
  if (!reason || now_us - since_us_ < kRetryUs) return std::nullopt;
  retry_ = Retry::kGaveUp;
  return reason;
}

std::optional<std::string> PendingSaves::at_close(const Save& save) {
  if (held_.empty()) return std::nullopt;
  auto reason = save_all(save, kCloseWait);
  held_.clear();
  retry_ = Retry::kNone;
  return reason;
}

}  // namespace trastes
