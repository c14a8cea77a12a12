#include "platform/openal/ogg_pages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

// A track is a chain of Ogg pages, each with a checksum of its own bytes. The decoder trusts
// whatever bytes it is given, so a damaged page would play as noise or stop the track where it
// lies; checked page by page, damage is found where it is and passed over.

namespace trastes {
namespace {

constexpr std::string_view kCapturePattern = "OggS";
constexpr std::size_t kHeaderBytes = 27;  // up to and with the segment count
constexpr std::size_t kChecksumAt = 22;
constexpr unsigned char kLastPageFlag = 4;
constexpr std::size_t kWindowBytes = 64 * 1024;
// The most bytes one page can take: its header with 255 segments of 255 bytes each.
constexpr std::uint64_t kMaxPageBytes = kHeaderBytes + 255 + 255 * 255;

// The Ogg checksum: CRC-32 with the polynomial 0x04c11db7, most significant bit first, no
// reflection, starting from 0.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
    table[i] = r;
  }
  return table;
}();

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// The checksum of a whole page, its own checksum field counted as zeros.
std::uint32_t page_checksum(const std::vector<unsigned char>& page) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const bool in_field = i >= kChecksumAt && i < kChecksumAt + 4;
    const std::uint32_t byte = in_field ? 0 : page[i];
    crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xff];
  }
  return crc;
}

}  // namespace

std::vector<unsigned char> empty_ogg_page() {
  std::vector<unsigned char> page(kHeaderBytes, 0);
  std::copy(kCapturePattern.begin(), kCapturePattern.end(), page.begin());
  std::fill_n(page.begin() + 6, 8, 0xff);  // granule position -1
  const std::uint32_t crc = page_checksum(page);
  for (int i = 0; i < 4; ++i)
    page[kChecksumAt + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
  return page;
}

OggFile::OggFile(std::FILE* file) : file_(file) {
  if (fseeko(file_, 0, SEEK_END) == 0) {
    const off_t end = ftello(file_);
    if (end > 0) size_ = static_cast<std::uint64_t>(end);
  }
}

bool OggFile::read(std::uint64_t offset, std::size_t count, unsigned char* out) {
  if (offset > size_ || count > size_ - offset) return false;
  while (count > 0) {
    if (offset < window_offset_ || offset - window_offset_ >= window_.size()) {
      // Pages are read in order, and their headers a few kilobytes apart: one read from the
      // file serves many.
      window_.resize(kWindowBytes);
      const bool placed = fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
      window_.resize(placed ? std::fread(window_.data(), 1, window_.size(), file_) : 0);
      window_offset_ = offset;
      if (window_.empty()) return false;
    }
    const auto from = static_cast<std::size_t>(offset - window_offset_);
    const std::size_t n = std::min(count, window_.size() - from);
    std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(from), n, out);
    out += n;
    offset += n;
    count -= n;
  }
  return true;
}

std::optional<OggFile::Header> OggFile::header_at(std::uint64_t offset) {
  std::array<unsigned char, kHeaderBytes + 255> header{};
  if (!read(offset, kHeaderBytes, header.data())) return std::nullopt;
  if (std::memcmp(header.data(), kCapturePattern.data(), 4) != 0 || header[4] != 0) {
    return std::nullopt;
  }
  const std::size_t segments = header[26];
  if (!read(offset + kHeaderBytes, segments, header.data() + kHeaderBytes)) return std::nullopt;
  std::uint64_t length = kHeaderBytes + segments;
  for (std::size_t i = 0; i < segments; ++i) length += header[kHeaderBytes + i];
  return Header{length, (header[5] & kLastPageFlag) != 0};
}

std::optional<OggPage> OggFile::page_at(std::uint64_t offset) {
  const auto header = header_at(offset);
  if (!header) return std::nullopt;
  OggPage page;
  page.bytes.resize(static_cast<std::size_t>(header->length));
  if (!read(offset, page.bytes.size(), page.bytes.data())) return std::nullopt;
  if (page_checksum(page.bytes) != le32(page.bytes.data() + kChecksumAt)) return std::nullopt;
  const auto granule = static_cast<std::int64_t>(std::uint64_t{le32(page.bytes.data() + 6)} |
                                                 std::uint64_t{le32(page.bytes.data() + 10)} << 32);
  page.granule = std::max<std::int64_t>(granule, -1);
  page.sequence = le32(page.bytes.data() + 18);
  const std::size_t segments = page.bytes[26];
  page.packets_ended = static_cast<int>(
      std::count_if(page.bytes.begin() + kHeaderBytes,
                    page.bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes + segments),
                    [](unsigned char lacing) { return lacing < 255; }));
  page.last = header->last;
  return page;
}

std::optional<std::uint64_t> OggFile::next_page_start(std::uint64_t offset) {
  const std::uint64_t limit = std::min(size_, offset + kMaxPageBytes);
  std::array<unsigned char, 4096> chunk{};
  for (std::uint64_t at = offset; at + kCapturePattern.size() <= limit;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), limit - at));
    if (!read(at, count, chunk.data())) return std::nullopt;
    const auto found =
        std::search(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count),
                    kCapturePattern.begin(), kCapturePattern.end());
    if (found != chunk.begin() + static_cast<std::ptrdiff_t>(count)) {
      return at + static_cast<std::uint64_t>(found - chunk.begin());
    }
    // A pattern cut by the chunk's end is found whole by the next chunk.
    at += count - (kCapturePattern.size() - 1);
  }
  return std::nullopt;
}

OggFile::End OggFile::find_end() {
  End end;
  std::vector<std::uint64_t> starts;  // of the pages whose headers were read, in order
  for (std::uint64_t at = 0; at < size_;) {
    const auto header = header_at(at);
    if (!header) {
      const auto next = next_page_start(at + 1);
      if (!next) break;
      at = *next;
      continue;
    }
    if (header->length > size_ - at) {
      end.cut = true;
      break;
    }
    // A damaged page may only look like the last: the stream ends at one that is whole.
    if (header->last) {
      if (const auto page = page_at(at); page && page->granule >= 0) {
        end.length_frames = page->granule;
        end.end_offset = at + header->length;
        return end;
      }
    }
    starts.push_back(at);
    at += header->length;
  }
  // No whole last page: the stream ends with the last page that is whole.
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    if (const auto page = page_at(*start); page && page->granule >= 0) {
      end.length_frames = page->granule;
      end.end_offset = *start + page->bytes.size();
      return end;
    }
  }
  return end;
}

std::optional<OggPage> OggPageReader::next() {
  if (ended_) return std::nullopt;
  for (std::uint64_t at = offset_;;) {
    if (auto page = file_.page_at(at)) {
      broken_before_ = at != offset_ || (sequence_ && page->sequence != *sequence_ + 1);
      sequence_ = page->sequence;
      offset_ = at + page->bytes.size();
      ended_ = page->last;
      return page;
    }
    const auto next = at < file_.size() ? file_.next_page_start(at + 1) : std::nullopt;
    if (!next) break;
    at = *next;
  }
  ended_ = true;
  return std::nullopt;
}

}  // namespace trastes
