/*
 * Renders the whole click track into one buffer, computing each click from its own time zero so
 * that all clicks of a pitch share one waveform.
 */
#include "content/click_track.h"

#include <cmath>
#include <numbers>

#include "common/click_track.h"
#include "content/track_timing.h"

namespace trastes {

std::vector<float> render_click_track() {
  const auto frames_at = [](std::int64_t us) {
    // Multiplying before the integer division matters: dividing first would turn 25'000 us into 0
    // frames.
    return static_cast<std::size_t>(us * static_cast<std::int64_t>(kTrackRateHz) / 1'000'000);
  };
  std::vector<float> samples(frames_at(kClickTrackUs), 0.0f);
  // 25 ms a click: two partials that die away fast, so that the ear places it sharply.
  const std::size_t click_frames = frames_at(25'000);
  for (int beat = 0; beat < kClickBeats; ++beat) {
    const double pitch_hz = beat % 4 == 0 ? 1760.0 : 1320.0;
    const std::size_t start = frames_at(click_beat_us(beat));
    for (std::size_t i = 0; i < click_frames && start + i < samples.size(); ++i) {
      const double t = static_cast<double>(i) / kTrackRateHz;
      // By the click's end at 25 ms the envelope is down to about 0.4 percent, so cutting it there
      // leaves no audible step.
      const double envelope = std::exp(-t * 220.0);
      const double tone = std::sin(2 * std::numbers::pi * pitch_hz * t) +
                          0.4 * std::sin(2 * std::numbers::pi * pitch_hz * 2.76 * t);
      samples[start + i] = static_cast<float>(0.5 * envelope * tone);
    }
  }
  return samples;
}

}  // namespace trastes
