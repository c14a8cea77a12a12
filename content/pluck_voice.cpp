/*
 * Mixes one plucked note into a track on top of what it already holds. A period of filtered noise
 * starts a feedback loop, which repeats it more quietly and dully each time from a ring buffer.
 * Notes share only the random generator, so the order of calls affects their exact sound.
 */
#include "content/pluck_voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/filters.h"
#include "content/track_timing.h"

namespace trastes {
namespace {

constexpr double kPickPosition = 0.18;      // where along the string it is picked
constexpr std::size_t kHistorySize = 4096;  // power of two; holds periods down to 12 Hz

}  // namespace

void add_pluck(std::span<float> track, std::int64_t start_sample, std::int64_t length_samples,
               double frequency_hz, double gain, const PluckTone& tone, Random& random) {
  const auto size = static_cast<std::int64_t>(track.size());
  // Returning here draws no random numbers; any other note draws one per excitation sample, even
  // if the track's end cuts it short.
  if (start_sample < 0 || start_sample >= size || length_samples <= 0) return;
  const std::int64_t count = std::min(size - start_sample, length_samples);
  const double period = static_cast<double>(kTrackRateHz) / frequency_hz;

  // The excitation: one period of low-passed noise, with the comb of a pick position.
  const auto excitation_length = static_cast<std::size_t>(std::lround(period));
  std::vector<double> excitation(excitation_length);
  OnePoleLowPass brightness(tone.brightness_hz);
  for (auto& value : excitation) value = brightness.process(random.signed_unit());
  const auto pick = static_cast<std::size_t>(std::lround(kPickPosition * period));
  // Runs downwards so that excitation[i - pick] is still unaltered noise. A period of 100 gives a
  // pick of 18.
  for (std::size_t i = excitation_length; i-- > pick;) excitation[i] -= excitation[i - pick];

  // The loop: delay of (period - 0.5) samples, then the two-point average (half a sample).
  const double delay = period - 0.5;
  // The loss applies once per period and multiplies up to 0.001 over ring_s: 100 Hz for 2 s is 200
  // passes at about 0.966.
  const double loss = std::pow(10.0, -3.0 / (frequency_hz * tone.ring_s));
  std::array<double, kHistorySize> history{};
  const auto read = [&](std::int64_t n, double back) {
    const double at = static_cast<double>(n) - back;
    const auto whole = static_cast<std::int64_t>(std::floor(at));
    const double fraction = at - static_cast<double>(whole);
    const double a =
        whole < 0 ? 0.0 : history[static_cast<std::size_t>(whole) & (kHistorySize - 1)];
    const double b =
        whole + 1 < 0 ? 0.0 : history[static_cast<std::size_t>(whole + 1) & (kHistorySize - 1)];
    return a + fraction * (b - a);
  };
  const std::int64_t fade = kTrackRateHz / 160;  // the finger damping the string
  for (std::int64_t n = 0; n < count; ++n) {
    const double fed_back = loss * 0.5 * (read(n, delay) + read(n, delay + 1.0));
    const double input = n < static_cast<std::int64_t>(excitation_length)
                             ? excitation[static_cast<std::size_t>(n)]
                             : 0.0;
    const double value = input + fed_back;
    history[static_cast<std::size_t>(n) & (kHistorySize - 1)] = value;
    // Falls from 1 to 1 / fade on the note's last sample; a note shorter than the fade starts
    // below full level.
    const double envelope =
        n + fade < length_samples ? 1.0 : static_cast<double>(length_samples - n) / fade;
    track[static_cast<std::size_t>(start_sample + n)] +=
        static_cast<float>(gain * value * envelope);
  }
}

}  // namespace trastes
