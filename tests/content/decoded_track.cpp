/*
 * Decodes a whole Ogg Vorbis file through stb_vorbis and keeps its first channel as floats.
 */
#include "tests/content/decoded_track.h"

#define STB_VORBIS_HEADER_ONLY
#include <gtest/gtest.h>
#include <stb/stb_vorbis.h>

#include <cstdlib>

namespace trastes::test {

DecodedTrack decode_track(const std::string& path) {
  DecodedTrack track;
  short* pcm = nullptr;
  const int frames =
      stb_vorbis_decode_filename(path.c_str(), &track.channels, &track.rate_hz, &pcm);
  if (frames < 0 || pcm == nullptr) {
    ADD_FAILURE() << "cannot decode " << path;
    return track;
  }
  track.samples.resize(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // Channels are interleaved, so frame i starts at i * channels; -32768 maps to -1 and 32767 to
    // just under 1.
    track.samples[static_cast<std::size_t>(i)] =
        pcm[static_cast<std::size_t>(i) * static_cast<std::size_t>(track.channels)] / 32768.0f;
  }
  // stb_vorbis allocated the buffer; the caller must free it.
  std::free(pcm);
  return track;
}

}  // namespace trastes::test
