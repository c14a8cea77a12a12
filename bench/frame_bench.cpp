// Speed of the game screen on the headless backend: one frame of the busiest song just after
// its start, and the whole catalogue played through by autoplay.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "app/headless_game.h"
#include "platform/headless/memory_files.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

std::unique_ptr<HeadlessGame> started(int song) {
  auto h = std::make_unique<HeadlessGame>(std::make_unique<MemoryFiles>(), nullptr, 1);
  h->game.start(song);
  return h;
}

// One whole frame of song 6 (566 notes) in its first seconds: every phase and the recording
// renderer. The game is rebuilt every 60 frames so each frame stays near the song's start.
void BM_Song6FrameAfterStart(benchmark::State& state) {
  auto h = started(6);
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 60) {
      state.PauseTiming();
      h = started(6);
      frames = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(h->frame());
  }
}
BENCHMARK(BM_Song6FrameAfterStart)->Unit(benchmark::kMicrosecond);

// All ten songs, each played by autoplay from its selection to the results screen.
void BM_CatalogueAutoplay(benchmark::State& state) {
  const auto script = std::get<std::vector<ScriptCommand>>(
      parse_script("autoplay on\nuntil RoomResumen 20000\n", {"RoomResumen"}));
  std::int64_t virtual_us = 0;
  for (auto _ : state) {
    for (int song = 1; song <= kSongCount; ++song) {
      auto h = started(song);
      h->run_script(script);
      virtual_us += h->now_us();
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["virtual_minutes"] = benchmark::Counter(static_cast<double>(virtual_us) / 60e6 /
                                                         static_cast<double>(state.iterations()));
  state.counters["peak_rss_MB"] = benchmark::Counter(static_cast<double>(usage.ru_maxrss) / 1024);
}
BENCHMARK(BM_CatalogueAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace trastes

BENCHMARK_MAIN();
