/*
 * Finds a track's largest magnitude and applies one gain throughout, so levels within the track
 * keep their proportions.
 */
#include "content/track_level.h"

#include <algorithm>
#include <cmath>

namespace trastes {

void scale_to_peak(std::span<float> track, float peak) {
  float largest = 0.0f;
  for (const float sample : track) largest = std::max(largest, std::fabs(sample));
  // Dividing by 0 would give an infinite gain and turn the zero samples into NaN.
  if (largest == 0.0f) return;
  const float gain = peak / largest;
  for (float& sample : track) sample *= gain;
}

}  // namespace trastes
