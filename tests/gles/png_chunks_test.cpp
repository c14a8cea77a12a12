// A PNG is checked at start-up by its chunks alone, never inflated: each case is a small PNG
// built here whose chunks are whole, with one thing wrong, or none.
#include "platform/gles/png_chunks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trastes {
namespace {

using Bytes = std::vector<unsigned char>;

// Appends `v` with its most significant byte first, the order PNG uses for lengths, sizes and
// checksums: 13 goes in as 0, 0, 0, 13. The cast keeps the low eight bits left by each shift.
void put_32(Bytes& out, std::uint32_t v) {
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk named `name` holding `data`, its checksum right unless `crc_off` is given.
Bytes chunk(std::string_view name, const Bytes& data, std::uint32_t crc_off = 0) {
  Bytes out;
  // The length counts the data alone, so a chunk takes 12 bytes more than its data: 25 for the
  // header, 17 for `kData`, 12 for an empty IEND.
  put_32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the name and the data but not the length, so these two are joined before
  // it is taken.
  Bytes named(name.begin(), name.end());
  named.insert(named.end(), data.begin(), data.end());
  out.insert(out.end(), named.begin(), named.end());
  // XOR with 0 leaves the checksum right; any other value is sure to change it while the length
  // still fits.
  put_32(out, crc32(named) ^ crc_off);
  return out;
}

// A 2 x 2 header of `colour_type` at `depth` bits.
Bytes header(unsigned char colour_type = 6, unsigned char depth = 8, unsigned char interlace = 0) {
  // In the file the depth comes before the colour type, the reverse of the parameters: `header(3,
  // 4)` is a palette image at 4 bits.
  return {0, 0, 0, 2, 0, 0, 0, 2, depth, colour_type, 0, 0, interlace};
}

// The signature takes 8 bytes, so the first chunk starts at byte 8 and the one after a 13-byte
// header at 8 + 25 = 33, the offsets the expected messages give.
Bytes png(const std::vector<Bytes>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// `bytes` must not exceed the file's size, or the unsigned subtraction wraps round.
Bytes cut(Bytes file, std::size_t bytes) {
  file.resize(file.size() - bytes);
  return file;
}

// Whatever the data holds: it is never inflated.
const Bytes kData = {1, 2, 3, 4, 5};

TEST(PngChunks, TheChecksumIsTheOnePngAndZlibUse) {
  const std::string_view check = "123456789";
  EXPECT_EQ(crc32(Bytes(check.begin(), check.end())), 0xCBF43926u);
  // Passing the first four bytes' checksum as the start for the rest must give the same result as
  // one pass.
  EXPECT_EQ(
      crc32(Bytes(check.begin() + 4, check.end()), crc32(Bytes(check.begin(), check.begin() + 4))),
      0xCBF43926u)
      << "continued";
  EXPECT_EQ(crc32(Bytes{}), 0u);
}

TEST(PngChunks, EachWrongChunkIsNamedAndAWholeImagePasses) {
  struct Case {
    const char* what;
    Bytes file;
    std::optional<std::string> says;  // nothing: it passes
  };
  const Bytes end = chunk("IEND", {});
  const Bytes ihdr = chunk("IHDR", header());
  const Bytes idat = chunk("IDAT", kData);
  // In the cut case IEND starts at 8 + 25 + 17 = 50 and the whole file is 62 bytes, so losing 3
  // ends it at 59.
  const std::vector<Case> cases = {
      {"whole", png({ihdr, idat, end}), std::nullopt},
      {"an ancillary chunk of no known kind", png({ihdr, chunk("prIv", kData), idat, end}),
       std::nullopt},
      {"pixels in two chunks, a palette image with its palette",
       png({chunk("IHDR", header(3, 4)), chunk("PLTE", {0, 0, 0}), idat, idat, end}), std::nullopt},
      {"the data's checksum", png({ihdr, chunk("IDAT", kData, 1), end}),
       "its IDAT chunk at byte 33 does not match its checksum"},
      {"the header's checksum", png({chunk("IHDR", header(), 0x100), idat, end}),
       "its IHDR chunk at byte 8 does not match its checksum"},
      {"a name with a line end in it", png({ihdr, chunk("ID\nT", kData, 1), end}),
       "its chunk at byte 33 does not match its checksum"},
      {"no header first", png({idat, ihdr, end}),
       "it does not begin with its header (IHDR), 13 bytes long"},
      {"a short header", png({chunk("IHDR", Bytes(12, 1)), idat, end}),
       "it does not begin with its header (IHDR), 13 bytes long"},
      {"a second header", png({ihdr, ihdr, idat, end}),
       "it does not begin with its header (IHDR), 13 bytes long"},
      {"no pixels", png({ihdr, end}), "it holds no image data (IDAT chunk)"},
      {"colour type 5", png({chunk("IHDR", header(5)), idat, end}),
       "its header gives colour type 5 at 8 bits, which no PNG has"},
      {"RGB at 4 bits", png({chunk("IHDR", header(2, 4)), idat, end}),
       "its header gives colour type 2 at 4 bits, which no PNG has"},
      {"interlace method 2", png({chunk("IHDR", header(6, 8, 2)), idat, end}),
       "its header gives a compression, filter or interlace method that no PNG has"},
      {"0 pixels wide", png({chunk("IHDR", {0, 0, 0, 0, 0, 0, 0, 2, 8, 6, 0, 0, 0}), idat, end}),
       "its header gives 0 pixels"},
      {"a palette image without its palette", png({chunk("IHDR", header(3, 8)), idat, end}),
       "its pixels come before the palette they are drawn from"},
      {"a critical chunk of no known kind", png({ihdr, chunk("QXYZ", kData), idat, end}),
       "its QXYZ chunk at byte 33 is of a kind no decoder knows"},
      {"cut inside a chunk", cut(png({ihdr, idat, end}), 3),
       "it is cut short: it ends at byte 59, inside the chunk at byte 50"},
      {"no PNG", Bytes(40, 'x'), "it is no PNG file"},
  };
  for (const Case& c : cases) {
    // The whole message is compared, so a change to its wording or byte offset fails here too.
    EXPECT_EQ(png_chunks_problem(c.file), c.says) << c.what;
  }
}

}  // namespace
}  // namespace trastes
