#pragma once

#include <span>
#include <vector>

namespace trastes::test {

/// How an onset is told from the sound around it.
struct OnsetDetector {
  double window_s;        ///< the short window whose energy is compared
  double history_s;       ///< the window before it, the level it must rise above
  double gap_s;           ///< left out between the two, for the encoder's smear of attacks
  double rise;            ///< how many times the earlier level the energy must reach
  double floor_fraction;  ///< of the loudest window: the level counted as silence
  double merge_s;         ///< rises closer than this are one onset
};

/// Ratio of the energy just after each hop to the energy just before it, for each hop of
/// `hop_s`: the rise curve the onsets are read from.
std::vector<double> rise_curve(std::span<const float> samples, int rate_hz, double hop_s,
                               const OnsetDetector& detector);

/// Times (s) of the onsets of `samples`: each the peak of a run of the rise curve above
/// `detector.rise`.
std::vector<double> detect_onsets(std::span<const float> samples, int rate_hz,
                                  const OnsetDetector& detector);

/// The first difference of a signal: stresses attacks over the ringing that follows them.
std::vector<float> first_difference(std::span<const float> samples);

/// A low-pass filter (four one-pole stages at `cutoff_hz`): keeps the kick drum.
std::vector<float> low_pass(std::span<const float> samples, int rate_hz, double cutoff_hz);

}  // namespace trastes::test
