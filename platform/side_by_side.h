#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <future>
#include <thread>
#include <vector>

namespace trastes {

/// How start-up work that may run side by side (decoding images) is launched: on threads where
/// the platform has them. The browser build has no threads, and a thread it cannot start ends
/// the page, so there each piece runs when its result is asked for.
inline constexpr std::launch kSideBySide =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    std::launch::async | std::launch::deferred;
#endif

/// Runs `work(i)` for each i below `count` on a few threads side by side (half the machine's
/// cores: the other half is opening the window meanwhile), each taking the next i as it is free;
/// returns when every one has run. Far fewer threads than pieces of work: each thread started
/// costs the whole process a little while, however short its work.
template <class Work>
void for_each_side_by_side(std::size_t count, Work work) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  const std::size_t threads =
      std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency() / 2));
  std::vector<std::future<void>> workers;
  for (std::size_t t = 0; t < threads; ++t) workers.push_back(std::async(kSideBySide, worker));
  for (std::future<void>& w : workers) w.get();
}

}  // namespace trastes
