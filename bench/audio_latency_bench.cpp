// The output latency the game's clock takes off, as OpenAL reports it on the real output, and
// what opening that output costs (the watch of the card's clock that picks two periods or three
// included). Where there is no sound card, run it with ALSOFT_DRIVERS=null to measure OpenAL
// Soft's own mixer rather than the game's silent stand-in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/openal/openal_audio.h"

namespace trastes {
namespace {

void BM_OpenTheRealOutput(benchmark::State& state) {
  const std::vector<int> no_sounds;
  double latency_ms = 0.0;
  bool silent = false;
  for (auto _ : state) {
    OpenAlAudio audio(std::filesystem::path(), OpenAlAudio::Output::kDevice, no_sounds);
    audio.open();
    latency_ms = audio.output_latency_s().value_or(0.0) * 1e3;
    silent = audio.is_silent();
  }
  state.counters["latency_ms"] = latency_ms;
  // 1 when the game fell back to its silent output: its latency is then not OpenAL Soft's.
  state.counters["silent"] = silent ? 1.0 : 0.0;
}
BENCHMARK(BM_OpenTheRealOutput)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trastes

BENCHMARK_MAIN();
