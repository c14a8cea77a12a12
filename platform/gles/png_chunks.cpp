#include "platform/gles/png_chunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace trastes {
namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint64_t kChunkFrame = 12;  // length, name and checksum

std::uint32_t big_endian_32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Eight tables, so that the checksum takes eight bytes a step: the images' bytes are checked at
// every start, and a byte a step would take longer than the rest of the check.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables make_crc_tables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::size_t t = 1; t < tables.size(); ++t) {
    for (std::size_t n = 0; n < 256; ++n) {
      tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFF];
    }
  }
  return tables;
}

constexpr CrcTables kCrcTables = make_crc_tables();

// The bit depths the decoder reads for each colour type (0 grey, 2 RGB, 3 palette, 4 grey and
// alpha, 6 RGBA).
bool known_format(unsigned colour_type, unsigned depth) {
  switch (colour_type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// What is wrong with the IHDR chunk's 13 bytes of data at `p`.
std::optional<std::string> header_problem(const unsigned char* p) {
  if (big_endian_32(p) == 0 || big_endian_32(p + 4) == 0) return "its header gives 0 pixels";
  if (!known_format(p[9], p[8])) {
    return "its header gives colour type " + std::to_string(p[9]) + " at " + std::to_string(p[8]) +
           " bits, which no PNG has";
  }
  if (p[10] != 0 || p[11] != 0 || p[12] > 1) {
    return "its header gives a compression, filter or interlace method that no PNG has";
  }
  return std::nullopt;
}

bool named(const unsigned char* name, const char* kind) { return std::memcmp(name, kind, 4) == 0; }

// "its IDAT chunk at byte N", its name left out where it is not four letters (a damaged one could
// hold a line end).
std::string chunk_at(const unsigned char* name, std::uint64_t at) {
  const bool letters = std::all_of(name, name + 4, [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  const std::string kind = letters ? std::string(reinterpret_cast<const char*>(name), 4) + " " : "";
  return "its " + kind + "chunk at byte " + std::to_string(at);
}

// Places in a file are counted in 64 bits, so that a chunk's length read from the file cannot
// wrap them where a size is 32 bits (the browser); a place that is indexed lies within the file.
std::size_t in_file(std::uint64_t at) { return static_cast<std::size_t>(at); }

}  // namespace

std::uint32_t crc32(std::span<const unsigned char> bytes, std::uint32_t crc) {
  const CrcTables& t = kCrcTables;
  crc = ~crc;
  const unsigned char* p = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; left -= 8, p += 8) {
    const std::uint32_t low = crc ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                     std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; left > 0; --left, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool is_png(std::span<const unsigned char> bytes) {
  return bytes.size() >= sizeof kPngSignature &&
         std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

std::optional<std::string> png_cut(std::span<const unsigned char> bytes) {
  if (!is_png(bytes)) return std::nullopt;
  std::uint64_t at = sizeof kPngSignature;
  for (;;) {
    const std::uint64_t left = bytes.size() - at;
    if (left == 0) {
      return "it is cut short: it ends at byte " + std::to_string(at) + ", before its IEND chunk";
    }
    if (left < kChunkFrame || left < kChunkFrame + big_endian_32(&bytes[in_file(at)])) {
      return "it is cut short: it ends at byte " + std::to_string(bytes.size()) +
             ", inside the chunk at byte " + std::to_string(at);
    }
    if (named(&bytes[in_file(at + 4)], "IEND")) return std::nullopt;
    at += kChunkFrame + big_endian_32(&bytes[in_file(at)]);
  }
}

std::optional<std::string> png_chunks_problem(std::span<const unsigned char> bytes) {
  if (auto cut = png_cut(bytes)) return cut;
  if (!is_png(bytes)) return "it is no PNG file";
  bool palette = false, image_data = false;
  // png_cut walked to IEND: every chunk lies whole within `bytes`.
  for (std::uint64_t at = sizeof kPngSignature;;) {
    const std::uint32_t length = big_endian_32(&bytes[in_file(at)]);
    const unsigned char* name = &bytes[in_file(at + 4)];
    if (crc32(bytes.subspan(in_file(at + 4), std::size_t{length} + 4)) !=
        big_endian_32(name + 4 + length)) {
      return chunk_at(name, at) + " does not match its checksum";
    }
    const bool first = at == sizeof kPngSignature;
    if (first != named(name, "IHDR") || (first && length != 13)) {
      return "it does not begin with its header (IHDR), 13 bytes long";
    }
    if (first) {
      if (auto problem = header_problem(name + 4)) return problem;
    } else if (named(name, "PLTE")) {
      palette = true;
    } else if (named(name, "IDAT")) {
      // Colour type 3 is drawn from the palette, which must come before the pixels.
      if (bytes[sizeof kPngSignature + 8 + 9] == 3 && !palette) {
        return "its pixels come before the palette they are drawn from";
      }
      image_data = true;
    } else if (named(name, "IEND")) {
      if (!image_data) return "it holds no image data (IDAT chunk)";
      return std::nullopt;
    } else if ((name[0] & 0x20) == 0) {
      // A lower-case first letter marks a chunk a decoder may pass over; this one it may not.
      return chunk_at(name, at) + " is of a kind no decoder knows";
    }
    at += kChunkFrame + length;
  }
}

}  // namespace trastes
