#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trastes::test {

using Bytes = std::vector<unsigned char>;

/// The whole of `file`.
Bytes read_bytes(const std::filesystem::path& file);
/// Replaces `file` with `bytes`.
void write_bytes(const std::filesystem::path& file, const Bytes& bytes);

/// `bytes` with `count` bytes at offsets from [from, to) (to clamped to the size) replaced by
/// random values, the same for the same `seed`.
Bytes corrupted(Bytes bytes, std::uint32_t seed, int count, std::size_t from, std::size_t to);
/// `bytes` with `count` bits at random places in [from, to) (to clamped to the size) inverted,
/// the same for the same `seed`.
Bytes flipped_bits(Bytes bytes, std::uint32_t seed, int count, std::size_t from, std::size_t to);

/// The big-endian 32-bit number at `at`.
std::uint32_t be32(const Bytes& b, std::size_t at);

/// Where a table of a TrueType font lies: offset and length.
struct TableSpan {
  std::string tag;  ///< "" for the table directory itself
  std::size_t offset, length;
};
/// Every table of `font`, the directory itself first.
std::vector<TableSpan> table_spans(const Bytes& font);
/// `font` with every byte of its table `tag` set to `value`.
Bytes with_table_filled(Bytes font, std::string_view tag, unsigned char value);

/// The PNG file `png` with the checksum of its first chunk named `name` changed, its data as it
/// was (a decoder that skips checksums still decodes it); the byte where that chunk begins in
/// `at`.
Bytes with_checksum_off(Bytes png, const char* name, std::size_t& at);

/// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace trastes::test
