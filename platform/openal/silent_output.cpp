#include "platform/openal/silent_output.h"

#include <chrono>

namespace trastes {

SilentOutput::SilentOutput(std::function<void(std::span<float>)> mix, int rate_hz, int channels)
    : mix_(std::move(mix)),
      rate_hz_(rate_hz),
      block_(static_cast<std::size_t>(kBlockFrames * channels)),
      thread_([this] { run(); }) {}

SilentOutput::~SilentOutput() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SilentOutput::set_paused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    if (paused_ && !paused) ++resumes_;
    paused_ = paused;
  }
  wake_.notify_all();
}

void SilentOutput::run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  std::int64_t blocks = 0;
  std::uint64_t resumes_seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    if (paused_) {
      wake_.wait(lock, [this] { return stopping_ || !paused_; });
      if (stopping_) return;
    }
    if (resumes_ != resumes_seen) {
      resumes_seen = resumes_;
      start = Clock::now();
      blocks = 0;
    }
    // A block is mixed once its last frame's time has passed, as a sound card consumes it; a
    // late thread catches up at once, so the sounds keep the pace of the wall clock.
    const auto due =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>((blocks + 1) * kBlockFrames) / rate_hz_));
    if (wake_.wait_until(lock, due, [this] { return stopping_ || paused_; })) {
      if (stopping_) return;
      continue;
    }
    lock.unlock();
    mix_(block_);
    ++blocks;
    lock.lock();
  }
}

}  // namespace trastes
