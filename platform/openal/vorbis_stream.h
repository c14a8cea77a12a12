#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/openal/ogg_pages.h"

struct stb_vorbis;

namespace trastes {

/// One OGG Vorbis file decoded a block at a time, read from disk a page at a time as it goes,
/// each page's checksum checked.
class VorbisStream final {
 public:
  /// Opens `path` at its first sample; throws std::runtime_error naming the file if it is missing,
  /// no track file (platform/asset_file.h) or not a readable Vorbis file (its headers damaged or
  /// refused by the decoder).
  explicit VorbisStream(const std::filesystem::path& path);
  /// Closes the file.
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  /// Channels in each frame (1 or 2 for the game's sounds).
  int channels() const { return channels_; }
  /// Samples a second.
  int rate_hz() const { return rate_hz_; }
  /// Frames in the whole track, as its last whole page gives them; 0 when it has none.
  std::int64_t length_frames() const { return length_frames_; }
  /// Bytes of the file after that last page, unless the file ends inside a page.
  std::uint64_t bytes_after_last_page() const { return bytes_after_last_page_; }

  /// Decodes the next frames as interleaved 16-bit samples into `out`, filling it unless the
  /// track ends first; returns the frames written, 0 at the end. The track always lasts
  /// length_frames(): where pages are damaged or missing, or the decoder refuses a packet, what
  /// they held is silent and the track plays on from the next page it can decode, in its place.
  /// The first such place is said once on standard error, with the file and its time.
  int read(std::span<std::int16_t> out);

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void open_decoder();
  void give(const OggPage& page);
  bool decode_more();
  void take(float** pcm, int frames);
  void page_decoded();
  void lose_place();
  void report_damage();

  std::filesystem::path path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::optional<OggFile> ogg_;
  std::optional<OggPageReader> pages_;
  stb_vorbis* decoder_ = nullptr;
  int channels_ = 0;
  int rate_hz_ = 0;
  std::int64_t length_frames_ = 0;
  std::uint64_t bytes_after_last_page_ = 0;

  std::vector<unsigned char> pending_;  // pages given to the decoder, from its next unused byte
  std::size_t pending_used_ = 0;

  std::int64_t silent_frames_ = 0;  // to play before decoded_
  std::vector<std::int16_t> decoded_;
  std::size_t decoded_read_ = 0;
  // Decoded since the decoder lost its place, until a page tells where in the track it lies.
  std::vector<std::int16_t> held_;
  bool lost_ = false;
  std::int64_t placed_frames_ = 0;  // frames of the track decoded or made silent so far
  std::int64_t read_frames_ = 0;
  // Where the decoder last knew its place in the track, and placed_frames_ then.
  std::int64_t known_place_ = 0;
  std::int64_t known_frames_ = 0;
  bool pages_ended_ = false;
  bool reported_ = false;
};

}  // namespace trastes
