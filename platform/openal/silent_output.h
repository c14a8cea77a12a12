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

  /// Stops mixing while paused; on resume the pace starts again from that moment.
  void set_paused(bool paused);

 private:
  void run();

  std::function<void(std::span<float>)> mix_;
  int rate_hz_;
  std::vector<float> block_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool paused_ = false;
  std::uint64_t resumes_ = 0;  // counts resumes, so that the mixing thread restarts its pace
  std::thread thread_;
};

}  // namespace trastes
