#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace trastes {

/// One page of an Ogg stream, whole and with its checksum right.
struct OggPage {
  std::vector<unsigned char> bytes;  ///< its header and body
  /// Frames in the stream once the last packet that ends on this page is decoded; -1 where no
  /// packet ends on it.
  std::int64_t granule = -1;
  std::uint32_t sequence = 0;  ///< its number in the stream
  int packets_ended = 0;       ///< packets whose last segment lies on this page
  bool last = false;           ///< it ends the stream
};

/// A page of no packets whose checksum is right, its granule position unknown: a decoder that
/// has lost its place takes it as the page to resume after.
std::vector<unsigned char> empty_ogg_page();

/// An Ogg file read through `file`, which the caller keeps open, at any place.
class OggFile {
 public:
  explicit OggFile(std::FILE* file);

  /// Its length in bytes.
  std::uint64_t size() const { return size_; }
  /// The page that starts at `offset`, when one does there: whole inside the file, with its
  /// checksum right.
  std::optional<OggPage> page_at(std::uint64_t offset);
  /// Where the next page after `offset` starts (its capture pattern, no further check), within
  /// one page's length; nothing when none does.
  std::optional<std::uint64_t> next_page_start(std::uint64_t offset);

  /// The end of the stream as the last of its pages tells it, found from their headers without
  /// reading their bodies, except the last one's.
  struct End {
    std::int64_t length_frames = 0;  ///< the last page's granule position; 0 with no page
    std::uint64_t end_offset = 0;    ///< where the last page ends
    bool cut = false;                ///< the file ends inside a page
  };
  End find_end();

 private:
  struct Header {
    std::uint64_t length;  // of the whole page
    bool last;
  };
  bool read(std::uint64_t offset, std::size_t count, unsigned char* out);
  // What the header that starts at `offset` says, when one does and is whole.
  std::optional<Header> header_at(std::uint64_t offset);

  std::FILE* file_;
  std::uint64_t size_ = 0;
  std::vector<unsigned char> window_;  // the bytes last read from the file, from window_offset_
  std::uint64_t window_offset_ = 0;
};

/// The pages of an Ogg file in their order, each checked: bytes that are not a whole page with
/// its checksum right are passed over to the next page that is.
class OggPageReader {
 public:
  explicit OggPageReader(OggFile& file) : file_(file) {}

  /// The next page, or nothing at the end of the file, after the page that ends the stream, or
  /// when no page follows within a page's length of damage.
  std::optional<OggPage> next();
  /// True when something is missing between the page next() returned and the one before it:
  /// bytes passed over or pages left out.
  bool broken_before() const { return broken_before_; }

 private:
  OggFile& file_;
  std::uint64_t offset_ = 0;
  std::optional<std::uint32_t> sequence_;
  bool broken_before_ = false;
  bool ended_ = false;
};

}  // namespace trastes
