#include "store/pending_saves.h"

#include <algorithm>

namespace trastes {

PendingSaves::PendingSaves(FileWriter* writer, Save save, Saved saved)
    : writer_(writer ? *writer : at_once_), save_(std::move(save)), saved_(std::move(saved)) {}

PendingSaves::~PendingSaves() {
  if (!posted_.empty()) writer_.finish();
}

std::vector<std::pair<std::string, double>>::iterator PendingSaves::find(std::string_view key) {
  return std::find_if(held_.begin(), held_.end(), [key](const auto& h) { return h.first == key; });
}

void PendingSaves::hold(const std::string& key, double value) {
  const auto it = find(key);
  if (it == held_.end()) {
    held_.emplace_back(key, value);
  } else {
    it->second = value;
  }
}

std::optional<double> PendingSaves::held(std::string_view key) const {
  for (const auto& [k, value] : held_) {
    if (k == key) return value;
  }
  return std::nullopt;
}

void PendingSaves::post_all(std::chrono::milliseconds wait) {
  std::vector<std::pair<std::string, double>> todo;
  for (const auto& [key, value] : held_) {
    // One save of a key at a time: the one under way is followed by the latest value.
    if (posted_.contains(key)) {
      again_.insert(key);
    } else {
      todo.emplace_back(key, value);
    }
  }
  for (const auto& entry : todo) {
    const std::string& key = entry.first;
    const double value = entry.second;
    posted_.insert(key);
    writer_.post([save = save_, key, value, wait] { return save(key, value, wait); },
                 [this, key, value](const FileWrite& w) { done(key, value, w); });
  }
}

void PendingSaves::done(const std::string& key, double value, const FileWrite& w) {
  posted_.erase(key);
  const bool again = again_.erase(key) > 0;
  if (w.status == FileWrite::Status::kBusy) {
    busy_ = w.reason;
    // A save during a round of tries joins it; after one that gave up, it starts a new round.
    if (retry_ != Retry::kRetrying) retry_ = Retry::kStarting;
    return;
  }
  busy_.reset();
  const auto it = find(key);
  const bool newer = it != held_.end() && it->second != value;
  if (it != held_.end() && !newer) held_.erase(it);
  saved_(key, value, w);
  if (held_.empty()) retry_ = Retry::kNone;
  if (again && newer) post_all({});
}

void PendingSaves::save_now() { post_all({}); }

std::optional<std::string> PendingSaves::at_frame(std::int64_t now_us) {
  if (retry_ == Retry::kStarting) {
    // The save was made during this very frame, which knows the time the save did not.
    retry_ = Retry::kRetrying;
    since_us_ = now_us;
    return std::nullopt;
  }
  if (retry_ != Retry::kRetrying) return std::nullopt;
  post_all({});
  // Told on the tries that have come back: a writer of its own may still have this one in hand.
  if (!busy_ || now_us - since_us_ < kRetryUs) return std::nullopt;
  retry_ = Retry::kGaveUp;
  return busy_;
}

std::optional<std::string> PendingSaves::at_close() {
  writer_.finish();
  if (held_.empty()) return std::nullopt;
  busy_.reset();
  post_all(kCloseWait);
  writer_.finish();
  std::optional<std::string> reason = std::exchange(busy_, std::nullopt);
  held_.clear();
  retry_ = Retry::kNone;
  return reason;
}

}  // namespace trastes
