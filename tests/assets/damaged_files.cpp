/*
 * Makes the damaged files that asset tests feed to the game's checks. A test reads a good file
 * whole, passes its bytes to one of the damaging functions and writes the result into a temporary
 * folder. Those functions take their input by value and return the altered copy, so one good
 * original serves many cases. Damage lands either at places drawn from a seed or at a spot found
 * by walking the font's table directory or the PNG's chunks.
 */
#include "tests/assets/damaged_files.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace trastes::test {

// A file that cannot be opened gives an empty vector, not an error.
Bytes read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {

// `count` bytes at seeded places between `from` and `to`, each made `change(byte, drawn)` with a
// number `drawn` from `values`, drawn before its place (the order the seeded cases were made in).
template <typename Change>
Bytes changed_at_random(Bytes bytes, std::uint32_t seed, int count, std::size_t from,
                        std::size_t to, std::uniform_int_distribution<int> values, Change change) {
  to = std::min(to, bytes.size());
  // An empty range leaves the bytes as they were; without this, `to - 1` would wrap round when
  // `to` is 0.
  if (from >= to) return bytes;
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> offset(from, to - 1);
  // Places may repeat, so `count` is the most bytes that can differ.
  for (int i = 0; i < count; ++i) {
    const int drawn = values(random);
    unsigned char& byte = bytes[offset(random)];
    byte = static_cast<unsigned char>(change(byte, drawn));
  }
  return bytes;
}

}  // namespace

Bytes corrupted(Bytes bytes, std::uint32_t seed, int count, std::size_t from, std::size_t to) {
  return changed_at_random(std::move(bytes), seed, count, from, to,
                           std::uniform_int_distribution<int>(0, 255),
                           [](unsigned char, int value) { return value; });
}

Bytes flipped_bits(Bytes bytes, std::uint32_t seed, int count, std::size_t from, std::size_t to) {
  // Bit 3 turns 0x41 into 0x49; the same bit drawn twice at one place restores it.
  return changed_at_random(std::move(bytes), seed, count, from, to,
                           std::uniform_int_distribution<int>(0, 7),
                           [](unsigned char byte, int bit) { return byte ^ (1 << bit); });
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

std::vector<TableSpan> table_spans(const Bytes& font) {
  // The header takes 12 bytes and each entry 16, so 10 tables make a directory of 172 bytes.
  std::vector<TableSpan> spans{{"", 0, 12 + 16 * std::size_t{font[5]}}};
  for (std::size_t i = 0; i < font[5]; ++i) {
    const std::size_t entry = 12 + 16 * i;
    spans.push_back({std::string(font.begin() + static_cast<std::ptrdiff_t>(entry),
                                 font.begin() + static_cast<std::ptrdiff_t>(entry + 4)),
                     be32(font, entry + 8), be32(font, entry + 12)});
  }
  return spans;
}

Bytes with_table_filled(Bytes font, std::string_view tag, unsigned char value) {
  // The spans are complete before the first write, so filling the directory itself cannot upset
  // the loop. An unknown tag changes nothing.
  for (const TableSpan& table : table_spans(font)) {
    if (table.tag == tag) {
      std::fill_n(font.begin() + static_cast<std::ptrdiff_t>(table.offset), table.length, value);
    }
  }
  return font;
}

Bytes with_checksum_off(Bytes png, const char* name, std::size_t& at) {
  const auto length = [&png](std::size_t i) {
    return std::size_t{png[i]} << 24 | std::size_t{png[i + 1]} << 16 |
           std::size_t{png[i + 2]} << 8 | png[i + 3];
  };
  // Chunks start after the 8-byte signature and add 12 bytes to their data: IHDR at 8 holds 13, so
  // the next begins at 33.
  for (at = 8; at + 12 <= png.size(); at += 12 + length(at)) {
    if (std::equal(name, name + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4))) {
      // Flipping a bit, unlike storing a fixed value, is sure to change the checksum.
      png[at + 8 + length(at)] ^= 0x40;
      return png;
    }
  }
  throw std::runtime_error(std::string("no ") + name + " chunk");
}

TempFolder::TempFolder() {
  // The counter separates folders within a process, the process id those of tests running side by
  // side.
  static std::atomic<int> made{0};
  path_ = std::filesystem::temp_directory_path() /
          ("trastes_assets_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor, which would end the
  // test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace trastes::test
