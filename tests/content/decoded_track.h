#pragma once

#include <string>
#include <vector>

namespace trastes::test {

/// A sound asset decoded from Ogg Vorbis.
struct DecodedTrack {
  int channels = 0;            ///< channels in the file
  int rate_hz = 0;             ///< sample rate of the file
  std::vector<float> samples;  ///< the first channel, -1 to 1
};

/// Decodes `path`; fails the calling test (and returns no samples) when it cannot.
DecodedTrack decode_track(const std::string& path);

}  // namespace trastes::test
