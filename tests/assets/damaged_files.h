#pragma once

#include <cstdint>
#include <filesystem>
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
