#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace trastes {

/// Whether `bytes` begin with the eight bytes every PNG file begins with.
bool is_png(std::span<const unsigned char> bytes);

/// Where the PNG in `bytes` is cut short: the chunks (length, name, data, checksum) are walked up
/// to its last one, IEND; nothing when they are all there or it is no PNG.
std::optional<std::string> png_cut(std::span<const unsigned char> bytes);

/// What is wrong with the PNG in `bytes`, found from its chunks alone, without inflating its
/// pixels: cut short (png_cut), a chunk that does not match its checksum, a header (IHDR) that
/// is not first or describes no image the decoder reads, a critical chunk of no known kind, a
/// palette missing where the pixels need one, or no image data (IDAT); nothing when none is.
std::optional<std::string> png_chunks_problem(std::span<const unsigned char> bytes);

/// The CRC-32 of `bytes` as PNG and zlib compute it (ISO 3309), continued from `crc`.
std::uint32_t crc32(std::span<const unsigned char> bytes, std::uint32_t crc = 0);

}  // namespace trastes
