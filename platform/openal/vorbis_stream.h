#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

struct stb_vorbis;

namespace trastes {

/// One OGG Vorbis file decoded a block at a time, read from disk as it goes.
class VorbisStream final {
 public:
  /// Opens `path` at its first sample; throws std::runtime_error naming the file if it is missing,
  /// no track file (platform/asset_file.h) or not a readable Vorbis file.
  explicit VorbisStream(const std::filesystem::path& path);
  /// Closes the file.
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  /// Channels in each frame (1 or 2 for the game's sounds).
  int channels() const { return channels_; }
  /// Samples a second.
  int rate_hz() const { return rate_hz_; }
  /// Frames in the whole file, as its last page gives them; 0 when no last page is found.
  std::int64_t length_frames() const { return length_frames_; }

  /// Decodes the next frames as interleaved 16-bit samples into `out`, filling it unless the file
  /// ends first; returns the frames written, 0 at the end. A file that cannot be decoded to its
  /// length ends where decoding fails, said once on standard error with the file and the place.
  int read(std::span<std::int16_t> out);

 private:
  void report_early_end() const;

  std::filesystem::path path_;
  stb_vorbis* decoder_ = nullptr;
  int channels_ = 0;
  int rate_hz_ = 0;
  std::int64_t length_frames_ = 0;
  std::int64_t decoded_frames_ = 0;
  bool ended_ = false;
};

}  // namespace trastes
