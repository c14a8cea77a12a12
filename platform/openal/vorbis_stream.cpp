#include "platform/openal/vorbis_stream.h"

#include <stdio_ext.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/asset_file.h"

// Debian's libstb carries the compiled decoder; this header declares it only.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace trastes {

VorbisStream::VorbisStream(const std::filesystem::path& path) : path_(path) {
  auto opened = open_asset_stream(path, AssetKind::kTrack);
  if (auto* problem = std::get_if<std::string>(&opened)) {
    throw std::runtime_error("sound file " + path.string() + " cannot be read: " + *problem);
  }
  std::FILE* file = std::get<std::FILE*>(opened);
  // The decoder reads its file a byte at a time, and only one thread at a time reads a stream:
  // the reads skip the file's lock, which took more time than the reading itself.
  __fsetlocking(file, FSETLOCKING_BYCALLER);
  int code = 0;
  // It closes the file, whether it opens or not.
  decoder_ = stb_vorbis_open_file(file, 1, &code, nullptr);
  if (decoder_ == nullptr) {
    throw std::runtime_error("sound file " + path.string() +
                             " is not a readable OGG Vorbis file (decoder error " +
                             std::to_string(code) + ")");
  }
  const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
  channels_ = info.channels;
  rate_hz_ = static_cast<int>(info.sample_rate);
  // Found from the last page alone, without decoding: cheap enough for every play.
  length_frames_ = stb_vorbis_stream_length_in_samples(decoder_);
}

VorbisStream::~VorbisStream() { stb_vorbis_close(decoder_); }

int VorbisStream::read(std::span<std::int16_t> out) {
  if (ended_) return 0;
  const int frames = stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out.data(),
                                                              static_cast<int>(out.size()));
  decoded_frames_ += frames;
  if (static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_) < out.size()) {
    ended_ = true;
    if (decoded_frames_ < length_frames_) report_early_end();
  }
  return frames;
}

void VorbisStream::report_early_end() const {
  const auto seconds = [this](std::int64_t frames) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2)
         << static_cast<double>(frames) / static_cast<double>(rate_hz_) << " s";
    return text.str();
  };
  std::cerr << "trastes: sound file " << path_.string() << " stops at " << seconds(decoded_frames_)
            << " of its " << seconds(length_frames_) << ": damaged near byte "
            << stb_vorbis_get_file_offset(decoder_) << " (decoder error "
            << stb_vorbis_get_error(decoder_) << ")\n";
}

}  // namespace trastes
