/*
 * Turns the timings of a run into the lines of text that report joins. PictureRate::count gathers
 * its totals while pictures are drawn, one call for each in order of time, whereas the FrameStats
 * methods only read what was recorded. Durations are held in microseconds and printed in
 * milliseconds.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace trastes {

// Sorts its own copy, so the caller's record keeps its order. The position is cut down to a whole
// index, with no interpolation: for ten durations, p = 0.9 gives 8.1, so index 8, the ninth
// smallest. The empty case must return first, as size() - 1 would wrap round. A p outside 0 to 1
// would index outside the vector.
double percentile_ms(std::vector<std::int64_t> durations_us, double p) {
  if (durations_us.empty()) return 0;
  std::sort(durations_us.begin(), durations_us.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(durations_us.size() - 1));
  return static_cast<double>(durations_us[at]) / 1000.0;
}

namespace {

// A gap longer than this between two pictures is a stall, not a picture's time.
constexpr std::int64_t kStallUs = 200'000;

}  // namespace

void PictureRate::count(std::int64_t now_us, bool game_frame, bool drawn) {
  // Each picture stands for the time since the one before it; the first of a stretch, for none.
  if (last_us && now_us - *last_us < kStallUs) {
    // Time and counts grow together, so the rates compare like with like: pictures at 0, 16,000
    // and 32,000 us give 2 pictures over 32,000 us, or 62.5 a second.
    span_us += now_us - *last_us;
    if (drawn) ++pictures;
    if (game_frame) ++frames;
  }
  // Set even when nothing was counted, so that after a stall or a pause the next picture is
  // measured from this one.
  last_us = now_us;
}

std::string FrameStats::summary() const {
  // The spread of the intervals, leaving out the first frames and the stalls.
  double mean = 0, spread = 0;
  std::vector<std::int64_t> steady;
  // With ten intervals or fewer none are kept, and the mean and the deviation both print as 0.
  for (std::size_t i = 10; i < interval_us.size(); ++i) {
    if (interval_us[i] < kStallUs) steady.push_back(interval_us[i]);
  }
  for (const auto v : steady) mean += static_cast<double>(v);
  if (!steady.empty()) mean /= static_cast<double>(steady.size());
  for (const auto v : steady) {
    const double off = static_cast<double>(v) - mean;
    spread += off * off;
  }
  // The sample deviation, dividing by one less than the count: 16,000 and 18,000 us have mean
  // 17,000 and squares summing to 2,000,000, so about 1,414 us. A single interval leaves 0.
  if (steady.size() > 1) spread = std::sqrt(spread / static_cast<double>(steady.size() - 1));
  char text[768];
  // n is where the next piece starts, over the closing null of the last. Each new piece must fit
  // in what is left of the buffer, since snprintf returns the length it wanted, not the length
  // written.
  int n = std::snprintf(text, sizeof text,
                        "frames %zu: game work median %.2f ms (90%% %.2f, longest %.2f)",
                        game_us.size(), percentile_ms(game_us, 0.5), percentile_ms(game_us, 0.9),
                        percentile_ms(game_us, 1.0));
  // A page cannot see when the browser shows its frames.
  if (!shown_us.empty()) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                       ", frame shown median %.2f ms (90%% %.2f)", percentile_ms(shown_us, 0.5),
                       percentile_ms(shown_us, 0.9));
  }
  if (!between_shown_us.empty()) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                       ", %zu pictures between frames shown median %.2f ms (90%% %.2f)",
                       between_shown_us.size(), percentile_ms(between_shown_us, 0.5),
                       percentile_ms(between_shown_us, 0.9));
  }
  n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                     ", interval mean %.3f ms sd %.3f ms, song start frame %.1f ms", mean / 1000,
                     spread / 1000, static_cast<double>(song_start_us) / 1000.0);
  if (resolution) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                       ", internal resolution %d x %d at the end (%d sample%s a pixel), "
                       "lowest %d x %d",
                       resolution->last.width_px, resolution->last.height_px,
                       resolution->samples_last, resolution->samples_last == 1 ? "" : "s",
                       resolution->lowest.width_px, resolution->lowest.height_px);
  }
  // Tests whether the count is known, not its value, so a known 0 is still printed.
  if (last_frame_draw_calls) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                       ", draw calls of the last frame %d", *last_frame_draw_calls);
  }
  if (starved_voices) {
    // As the last piece this does not advance n; a piece added after it would need that.
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", voices starved %lld",
                  static_cast<long long>(*starved_voices));
  }
  return text;
}

// The latency is rounded to whole milliseconds, halves away from zero: 12,500 us prints as 13. The
// offset is in milliseconds already.
std::string FrameStats::latency_line() const {
  return "output latency " +
         std::to_string(std::llround(static_cast<double>(output_latency_us) / 1000.0)) +
         " ms, offset " + std::to_string(offset_ms) + " ms";
}

// Both figures come from the same stretch, the one rates() picks.
std::string FrameStats::rate_line() const {
  char text[96];
  std::snprintf(text, sizeof text, "game %.1f fps, presented %.1f fps", rates().frames_per_second(),
                rates().pictures_per_second());
  return text;
}

std::string FrameStats::report() const {
  return "trastes: " + summary() + "\ntrastes: " + latency_line() + "\ntrastes: " + rate_line() +
         "\n";
}

}  // namespace trastes
