#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace trastes {

/// The null output: a thread that mixes at the pace of real time and throws the mix away.
class SilentOutput final {
 public:
  /// Mixes this many frames at a time, each block once its time has passed (10 ms).
  static constexpr int kBlockFrames = 480;

  /// Starts calling `mix` with one block of `channels` interleaved samples each block period.
  SilentOutput(std::function<void(std::span<float>)> mix, int rate_hz, int channels);
  /// Stops the thread.
  ~SilentOutput();
  SilentOutput(const SilentOutput&) = delete;
  SilentOutput& operator=(const SilentOutput&) = delete;

 private:
  void run();

  std::function<void(std::span<float>)> mix_;
  int rate_hz_;
  std::vector<float> block_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace trastes
