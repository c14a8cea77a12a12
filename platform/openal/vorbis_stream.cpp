#include "platform/openal/vorbis_stream.h"

#include <stdexcept>
#include <string>

// Debian's libstb carries the compiled decoder; this header declares it only.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace trastes {

VorbisStream::VorbisStream(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw std::runtime_error("sound file " + path.string() + " is missing");
  }
  int code = 0;
  decoder_ = stb_vorbis_open_filename(path.string().c_str(), &code, nullptr);
  if (decoder_ == nullptr) {
    throw std::runtime_error("sound file " + path.string() +
                             " is not a readable OGG Vorbis file (decoder error " +
                             std::to_string(code) + ")");
  }
  const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
  channels_ = info.channels;
  rate_hz_ = static_cast<int>(info.sample_rate);
}

VorbisStream::~VorbisStream() { stb_vorbis_close(decoder_); }

int VorbisStream::read(std::span<std::int16_t> out) {
  return stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out.data(),
                                                  static_cast<int>(out.size()));
}

}  // namespace trastes
