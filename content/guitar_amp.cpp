#include "content/guitar_amp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/filters.h"
#include "content/voice_span.h"

namespace trastes {
namespace {

constexpr double kInputPeak = 0.5;  // the strings reach the amp at this level before its drive
constexpr double kSpeakerLowHz = 90.0;

}  // namespace

void play_through_amp(std::span<float> track, const GuitarTone& tone) {
  float peak = 0.0f;
  for (const float sample : track) peak = std::max(peak, std::fabs(sample));
  if (peak == 0.0f) return;
  const double input_gain = kInputPeak / peak;
  // A wooden body's first modes: air, top plate, back.
  std::array<StateVariableFilter, 3> body{StateVariableFilter(105.0, 4.0),
                                          StateVariableFilter(220.0, 5.0),
                                          StateVariableFilter(440.0, 4.0)};
  StateVariableFilter cabinet_a(tone.cabinet_hz, 0.7), cabinet_b(tone.cabinet_hz, 0.9);
  StateVariableFilter speaker_low(kSpeakerLowHz, 0.7);
  // A drive of 1 is clean; heavier drives lift a little even-order colour, like a valve stage.
  const double bias = tone.drive > 2.0 ? 0.08 : 0.0;
  const double bias_out = saturate(bias, tone.drive);
  for (float& sample : track) {
    const double dry = sample * input_gain;
    double resonance = 0.0;
    for (auto& mode : body) resonance += mode.process(dry).band;
    const double strings = dry + tone.body * 0.6 * resonance;
    const double amp = saturate(strings + bias, tone.drive) - bias_out;
    const double voiced = cabinet_b.process(cabinet_a.process(amp).low).low;
    sample = static_cast<float>(speaker_low.process(voiced).high);
  }
}

}  // namespace trastes
